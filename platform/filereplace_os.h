#pragma once

#include <QString>

// The system-dependent parts of replaceFile (filereplace_nix.cpp, filereplace_win.cpp).

// Flushes an open file's data to the disk itself.
bool syncToDisk(int handle, QString* error);
// Renames the finished `copy` over `to`, keeping an existing `to` as `backup`; on failure `to`
// is as it was.
bool putInPlace(const QString& copy, const QString& to, const QString& backup, bool targetExists, QString* error);
