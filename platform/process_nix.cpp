#include "platform/process.h"

#include <cerrno>
#include <signal.h>

bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    // EPERM: it exists, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
