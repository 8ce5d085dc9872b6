#pragma once

#include "jobs/jobtable.h"
#include "jobs/scheduler/due.h"

#include <QDateTime>
#include <optional>

class Assistant;

// The last minute of a calendar schedule that fell after `seen` (when the program was last seen
// running), within the day before `now` and before the current minute; nothing when none did.
std::optional<QDateTime> missedRun(const Schedule& s, const QDateTime& seen, const QDateTime& now);

// The resident program's start: keeps TervanVizedar/ruradiz.seen (the time the program was last
// running, written every minute) and, with [schedule] catch_up, runs once each switched-on
// schedule of `jobs` whose minute was missed while the program was not running, with a line that
// says so, in table order, where the resident program runs its schedules (it starts the table's
// entries, which take the thread's whole state). `jobs` must outlive `a`.
void startCatchUp(Assistant& a, const std::vector<Job>& jobs = jobTable());
