/*
 * Probes a process with signal 0, which delivers nothing, and ends this one without exit handlers
 * after flushing its output.
 */
#include "platform/process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <signal.h>

bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    // EPERM: it exists, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void endProcessNow(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}
