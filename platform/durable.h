#pragma once

#include "config/result.h"

#include <QString>

// What survives a power cut, not only a killed process (durable_nix.cpp, durable_win.cpp).

// Writes a finished file's data to the disk itself, before it is renamed into place.
void syncFile(const QString& path);
// Writes an open file's data to the disk itself; a Failure with the system's reason when it cannot.
Result<> syncOpenFile(int handle);
// Asks the system to start writing a range of an open file to the disk without waiting for it, so
// that the sync at the end finds little left (Linux; elsewhere nothing).
void startWriting(int handle, qint64 offset, qint64 length);
// Writes a folder's names (a file just created, renamed or removed there) to the disk.
void syncFolder(const QString& folder);
