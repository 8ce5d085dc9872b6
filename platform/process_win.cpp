/*
 * Judges a process by its exit code and ends this one by TerminateProcess after flushing its
 * output.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <windows.h>

bool processAlive(qint64 pid) {
    if (pid <= 0) return false;
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // Denied access still proves that the process exists.
    if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
}

void endProcessNow(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    // Keeps the function from returning should TerminateProcess fail.
    std::_Exit(code);
}
