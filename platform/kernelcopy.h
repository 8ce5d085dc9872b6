#pragma once

#include <QString>
#include <QtGlobal>

// Moves bytes from one open file to another inside the system, not through a buffer of the program
// (kernelcopy_nix.cpp: sendfile, never a shared block or a copy made by the server; kernelcopy_win.cpp:
// none).

// What `copyInKernel` gives besides the bytes it moved.
constexpr qint64 kernelCopyFailed = -1, kernelCopyUnavailable = -2;

// Up to `length` bytes from `from`'s position to `to`'s, both moved on: the count (0 at `from`'s end),
// `kernelCopyFailed` with the system's reason in `why`, or `kernelCopyUnavailable` when this pair of
// files cannot be copied so and nothing was moved (copy them through a buffer).
qint64 copyInKernel(int from, int to, qint64 length, QString* why);
