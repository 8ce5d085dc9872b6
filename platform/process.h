#pragma once

#include <QtGlobal>

// Whether a process of that id runs on this machine now.
bool processAlive(qint64 pid);

// Ends this process at once with `code`, its other threads wherever they are (inside a server's
// call): no exit handlers, and on Windows no library's detach, which would wait on those threads.
[[noreturn]] void endProcessNow(int code);
