#pragma once

#include "config/result.h"

#include <QString>

class QFileDevice;

// Makes an open, still empty file readable and writable by its owner alone (mode 0600 on Linux;
// on Windows a protected access list naming only the current user), before a secret is written.
Result<> makeOwnerOnly(QFileDevice& file);

// Whether no one but the owner may read or write the file (the check of the tests).
bool isOwnerOnly(const QString& path);
