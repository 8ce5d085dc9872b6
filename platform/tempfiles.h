#pragma once

#include "config/result.h"

#include <QString>

// Temporary files of this program beside the files they become: ".ruradiz-<kind>-<pid>-<random>"
// in the same folder, so a rename puts them in place and the next run can tell whose they are.

// A new name of that kind in `folder` under which nothing exists, not even a dangling link.
QString temporaryPath(const QString& folder, const QString& kind);

// Removes the temporary files of that kind in `folder` left by processes that no longer run
// (a kill in the middle). Those of live processes, this one included, stay.
void removeDeadTemporaries(const QString& folder, const QString& kind);

// Removes every kind of this program's temporary files in `folder` left by processes that no
// longer run, and with `ownToo` this process's as well (its jobs were cut off).
void removeProgramTemporaries(const QString& folder, bool ownToo);

// Renames `from` over `to`, replacing a file (or a link, not what it points to) of that name; the
// data goes to the disk before the rename and the new name after it, so a power cut leaves the
// old file or the whole new one.
Result<> replaceFile(const QString& from, const QString& to);
