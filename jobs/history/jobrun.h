#pragma once

#include "jobs/jobtable.h"

class Assistant;
class JobContext;

// The runs of the job table with their end recorded in the history (History::of). Without a
// history they only run. A schedule's and a timer's run call the table's entry, which takes the
// thread's whole state.

// A schedule's run: the job's run; an error that ends it is recorded and passed on to the tick.
bool runRecorded(Assistant& a, const Job& job);
// A timer's event: the job's tick. Its end is recorded when the tick noted a run (noteRun).
void tickRecorded(Assistant& a, const Job& job);
// A --run's end.
void recordRun(const JobContext& c, const Job& job, bool ok);
