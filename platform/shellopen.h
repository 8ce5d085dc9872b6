#pragma once

#include <QString>

// The shell's open operation: starts a program file in a working folder and does not wait for it.
// False when the file is missing or the shell refused; callers that need not report it ignore the result.
bool shellOpen(const QString& file, const QString& workingFolder);
