#pragma once

#include "jobs/jobtable.h"

class Assistant;
class frmmain;

// The resident program's opening on a connected assistant, in its order: the system tables, the
// main window, the credit column, the timetable. Throws DbError when the settings or the company
// list did not open (the caller shows it and ends); nothing is left open then.
frmmain* openResident(Assistant& a, const std::vector<Job>& jobs = jobTable());
