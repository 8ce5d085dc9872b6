#pragma once

#include "jobs/jobtable.h"

class Assistant;

// The timetable of the resident program: every timer with its interval, Timer1 on the scheduler
// tick and each job's timer on its handler (never run inside itself), then the jobs' opening
// steps, then the timers that run from the start. Needs no window; `jobs` must outlive `a`.
void startTimetable(Assistant& a, const std::vector<Job>& jobs = jobTable());
