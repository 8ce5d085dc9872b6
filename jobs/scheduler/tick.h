#pragma once

#include "jobs/assistant.h"

#include "jobs/jobtable.h"

#include <QString>
#include <vector>

// One event of Timer1: settings row, credentials, reachability, then the due schedules.
// The schedules are those of the job table, in its order; tests may pass their own.
void schedulerTick(Assistant& a, const std::vector<Job>& jobs = jobTable());

// The maintenance action; it does no work.
void duzenle(Assistant& a);

// "[ " + label + " - " + date + " ] " + message
QString tickErrorLine(const Assistant& a, const QString& message);
