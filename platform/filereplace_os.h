#pragma once

#include "config/result.h"

#include <QString>

// The system-dependent parts of replaceFile (filereplace_nix.cpp, filereplace_win.cpp).

// Flushes an open file's data to the disk itself.
Result<> syncToDisk(int handle);
// Renames the finished `copy` over `to`, keeping an existing `to` as `backup`; on failure `to`
// is as it was.
Result<> putInPlace(const QString& copy, const QString& to, const QString& backup, bool targetExists);
