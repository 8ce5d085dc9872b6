#pragma once

#include "config/result.h"
#include "jobs/jobtable.h"

class Assistant;
class QtPrompter;
class Runner;
class ThreadPrompter;
class frmmain;

// The resident program's opening on a connected assistant, in its order: the system tables, the
// main window, the credit column, the timetable. A Failure, in the box's "Error No" form, when the
// settings or the company list did not open (the caller shows it and ends); nothing is left open then.
// With a runner the timers' handlers and the openings of the jobs run on its worker threads.
Result<frmmain*> openResident(Assistant& a, const std::vector<Job>& jobs = jobTable(), Runner* runner = nullptr);

// The resident program's event loop on the opened window, until the window is released
// ("Programı Kapat") or the system asks to quit. A quit request closes the boxes and notices,
// stops the timers and leaves every event loop, nested ones included; the handlers waiting in
// them run to their end as the stack unwinds. Then the jobs on the runner's threads reach their
// end (their boxes closed with the default answer), and only then is the window deleted.
// Returns the loop's exit status.
struct ResidentRunner {
    Runner* runner = nullptr;
    ThreadPrompter* prompter = nullptr;
};
int runResidentLoop(Assistant& a, QtPrompter& prompter, frmmain* window, ResidentRunner workers = {});
