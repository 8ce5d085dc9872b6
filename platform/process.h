#pragma once

#include <QtGlobal>

// Whether a process of that id runs on this machine now.
bool processAlive(qint64 pid);
