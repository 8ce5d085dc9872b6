#pragma once

class Assistant;

// The parts of the opening that need no screen, in their order; the resident program and --run
// call them.

// Opens the seven system tables on aconn, each in its own guarded step; an error shows the
// "Hata Uyarısı" message and opening goes on with the next table.
void openSystemTables(Assistant& a);

// Sets kbakiye when the company list has a KREDIBAKIYE column. Throws DbError when the company
// list is missing (the caller ends the start-up).
bool detectCreditColumn(Assistant& a);

// Whether aconn still answers a statement; false once the server has dropped it (a restart).
bool systemConnectionAlive(Assistant& a);

// Opens aconn again with the current credentials and fills the seven adapters on it anew.
// Throws DbError naming what failed; what opened stays, the caller tries again later.
void reopenSystemTables(Assistant& a);
