#pragma once

#include "jobs/activitylog.h"
#include "jobs/jobtable.h"

#include <QStringList>
#include <vector>

class Assistant;
class JobContext;

// The runs of the job table with their end recorded in the history (History::of). Without a
// history they only run. A schedule's and a timer's run call the table's entry, which takes the
// thread's whole state.

// A schedule's run: the job's run; an error that ends it is recorded and passed on to the tick.
[[nodiscard]] Result<bool> runRecorded(Assistant& a, const Job& job, Trigger trigger = Trigger::Schedule);
// A timer's event: the job's tick. Its end is recorded when the tick noted a run (noteRun).
void tickRecorded(Assistant& a, const Job& job);
// The lines a run makes on its own thread, collected while it lives: the first error line of the
// run is told from them, never from a line another job made meanwhile.
class RunLines {
public:
    explicit RunLines(const QString& job = {});
    const std::vector<Activity>& entries() const { return own; }

private:
    std::vector<Activity> own;
    ActivityLog::ThreadTap tap;
};

// A --run's end, with the lines of its run.
void recordRun(const JobContext& c, const Job& job, bool ok, const RunLines& run, Trigger trigger);
