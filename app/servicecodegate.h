#pragma once

#include <QString>

class Paths;

// The service code typed on standard input, without echo on a terminal; surrounding blanks removed.
QString readServiceCode();

// A renewal started from the command line is unlocked by the service code, as the window's button
// is: when a code is set, `--run exyenile` reads it from standard input first. Checked before the
// job starts, however it is run. Returns 0 to go on, else the exit status (2: no or wrong code).
int serviceCodeGate(const QString& job, const Paths& paths);
