#pragma once

#include "jobs/jobtable.h"

class Assistant;
class Runner;

// The timetable of the resident program: Timer1 on the scheduler tick and each job's timer on its
// handler (never started inside itself), with the intervals of the job table, then the jobs'
// opening steps, then the timers that run from the start. With a runner the handlers and
// openings run on its worker threads; without one, here. Needs no window; `jobs` must outlive `a`.
void startTimetable(Assistant& a, const std::vector<Job>& jobs = jobTable(), Runner* runner = nullptr);

// The timers of the timetable, for stopping them all at a quit.
void stopTimetable(Assistant& a, const std::vector<Job>& jobs = jobTable());
