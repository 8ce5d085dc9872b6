#pragma once

#include "jobs/assistant.h"

#include "jobs/jobtable.h"

#include <QString>
#include <vector>

// One event of Timer1: settings row, credentials, reachability, then the due schedules.
// The schedules are those of the job table, in its order; tests may pass their own. It runs the
// table's entries, which take the thread's whole state.
void schedulerTick(Assistant& a, const std::vector<Job>& jobs = jobTable());

// The maintenance action; it does no work and never fails.
Result<bool> duzenle(const JobContext& c);

// "[ " + label (`tipp`) + " - " + date + " ] " + message: the error that ended a run or a tick.
Activity tickError(const JobContext& c, const SchedulerState& s, const QString& message);
// The same, as the list shows it.
QString tickErrorLine(const JobContext& c, const SchedulerState& s, const QString& message);
