#pragma once

#include "config/result.h"

#include <QtGlobal>

// Moves bytes from one open file to another inside the system, not through a buffer of the program
// (kernelcopy_nix.cpp: sendfile, never a shared block or a copy made by the server; kernelcopy_win.cpp:
// none).

// What `copyInKernel` gives when this pair of files cannot be copied so: nothing was moved, and a
// buffer must take over.
constexpr qint64 kernelCopyUnavailable = -1;

// Up to `length` bytes from `from`'s position to `to`'s, both moved on: the count (0 at `from`'s end)
// or `kernelCopyUnavailable`; a Failure with the system's reason.
Result<qint64> copyInKernel(int from, int to, qint64 length);
