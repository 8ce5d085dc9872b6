#pragma once

#include "jobs/integration/integrationtables.h"
#include "jobs/outcome.h"

#include <optional>

#include "config/result.h"

class JobContext;
class JobTimer;
struct IntegrationState;

// The integration file writer. Each file of a company and file name is written whole under a
// temporary name, renamed, and only then are its rows marked, all in one transaction; a run
// killed in between is put right by the next run (its file taken back or archived, dosyayap
// cleared). `timer` is the writer's own, held off while a run works.

// One run as at the writing minute. FailedAndReported when it ended with an error it gave its
// line for; a Failure of the system tables ends the run and is the caller's to report.
Outcome filedoneRun(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer);
// The timer's handler: the settings row's minute, then the run.
std::optional<Outcome> filedoneTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer);
// At the opening of the resident program: what a killed writer left is put right.
void filedoneOpening(JobContext& c, const IntegrationTables& t);
