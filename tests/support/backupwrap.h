#pragma once

#include "tests/support/station.h"

#include <QString>

// The station's real backup procedure wrapped for fault tests: every call notes what the settings
// row showed (table `seen`, kept only when the call succeeds) and counts itself (sequence `calls`,
// kept either way); rows of table `fault` (db, kind, arg) slow it or spoil it:
//   sleep  seconds before the real backup (a long dump, to kill or stop the server meanwhile);
//   grow   after the real backup, appends `arg` MB of random bytes to it (a dump slow to archive);
//   fill   after the real backup, fills the disk of the folder `arg` (a full disk when archiving);
//   squeeze before the real backup, the same as leave (a disk that fills part-way through the dump);
//   leave  after the real backup, fills the disk of the folder "DIR|BYTES" up to BYTES free, with
//          DIR/ballast/filler (a disk that fills part-way through the archive).
// `db` is the company database, or '*' for every call. Done once per station.
void wrapBackupProcedure(Station& s);

// Empties seen, fault and the call count.
void resetBackupWrap(Station& s);

// Calls made since the last reset, failed ones included.
int backupCalls(Station& s);
