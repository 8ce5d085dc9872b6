#pragma once

#include "jobs/assistant.h"

#include "jobs/jobtable.h"

#include <QString>
#include <vector>

// One event of Timer1: settings row, credentials, reachability, then the due schedules, each run
// through the run's frame (jobs/run.h). The schedules are those of the job table, in its order;
// tests may pass their own. It only decides what is due.
void schedulerTick(Assistant& a, const std::vector<Job>& jobs = jobTable());

// The maintenance action; it does no work and never fails.
Outcome duzenle(const JobContext& c);
