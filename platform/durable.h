#pragma once

#include <QString>

// What survives a power cut, not only a killed process (durable_nix.cpp, durable_win.cpp).

// Writes a finished file's data to the disk itself, before it is renamed into place.
void syncFile(const QString& path);
// Writes a folder's names (a file just created, renamed or removed there) to the disk.
void syncFolder(const QString& folder);
