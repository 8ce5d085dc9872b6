#pragma once

#include "jobs/jobtable.h"

class Assistant;
class QtPrompter;
class frmmain;

// The resident program's opening on a connected assistant, in its order: the system tables, the
// main window, the credit column, the timetable. Throws DbError when the settings or the company
// list did not open (the caller shows it and ends); nothing is left open then.
frmmain* openResident(Assistant& a, const std::vector<Job>& jobs = jobTable());

// The resident program's event loop on the opened window, until the window is released
// ("Programı Kapat") or the system asks to quit. A quit request closes the boxes and notices,
// stops the timers and leaves every event loop, nested ones included; the handlers and jobs
// waiting in them run to their end as the stack unwinds, and only then is the window deleted.
// Returns the loop's exit status.
int runResidentLoop(Assistant& a, QtPrompter& prompter, frmmain* window);
