#pragma once

#include "jobs/integration/integrationtables.h"
#include "jobs/outcome.h"

#include <optional>

#include "config/result.h"

#include <QString>

class JobContext;
class JobTimer;
struct IntegrationState;

// The upload and download windows of the integration FTP server.

// One pass each (the system's `export` and `import`; those names are C++ keywords). They set
// their busy flag for their length. FailedAndReported when an archive or an answer could not be
// handled (its line given); a Failure of the system tables ends the pass and is the caller's to
// report.
Outcome exportPass(JobContext& c, const IntegrationTables& t, IntegrationState& s);
Outcome importPass(JobContext& c, const IntegrationTables& t, IntegrationState& s);

// --run export / import: the settings test and the busy flags of the tick, then one pass,
// the window times counted as met.
Outcome exportRun(JobContext& c, const IntegrationTables& t, IntegrationState& s);
Outcome importRun(JobContext& c, const IntegrationTables& t, IntegrationState& s);

// The timers' handlers: window test, then a pass. `timer` is the window's own.
std::optional<Outcome> ftp_expTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer);
std::optional<Outcome> ftp_impTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer);

// When the resident program opens: a window whose two times are set in ftpparam has its timer
// enabled (the system leaves them off and enables them nowhere).
void ftp_expOpening(const IntegrationTables& t, JobTimer& timer);
void ftp_impOpening(const IntegrationTables& t, JobTimer& timer);

// A window from `start` (inclusive) to `end` (exclusive), hh:mm:ss compared as text.
bool beforeWindow(const QString& now, const QString& start);
bool beforeWindowEnd(const QString& now, const QString& end);
