#pragma once

class Assistant;

// The parts of opening the main window that need no screen, in their order. The main window
// calls them; --run calls them without a window.

// Opens the seven system tables on aconn, each in its own guarded step; an error shows the
// "Hata Uyarısı" message and opening goes on with the next table.
void openSystemTables(Assistant& a);

// Sets kbakiye when the company list has a KREDIBAKIYE column. Throws DbError when the company
// list is missing (the caller ends the start-up).
bool detectCreditColumn(Assistant& a);

// Creates every timer with its interval and enabled state; handlers are connected by each job.
void setupTimers(Assistant& a);
