/*
 * Connects streams that lead nowhere to the parent's console, and takes the arguments from the
 * wide command line instead of argc and argv.
 */
#include "platform/console.h"

#include <cstdio>

#include <windows.h>

#include <shellapi.h>

namespace {
// A stream with nowhere to go: a GUI program started from a console gets no handles.
bool unconnected(DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN;
}
} // namespace

void useParentConsole() {
    // Tested before attaching, since attaching may change the standard handles.
    const bool in = unconnected(STD_INPUT_HANDLE), out = unconnected(STD_OUTPUT_HANDLE),
               err = unconnected(STD_ERROR_HANDLE);
    if (!(in || out || err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // freopen serves the C stream; code that asks Windows for the handle needs SetStdHandle as
    // well.
    if (in && std::freopen("CONIN$", "r", stdin))
        SetStdHandle(STD_INPUT_HANDLE, CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                   OPEN_EXISTING, 0, nullptr));
    // A stream already redirected, to a file for example, is not reopened.
    if (out) std::freopen("CONOUT$", "w", stdout);
    if (err) std::freopen("CONOUT$", "w", stderr);
    // Text is printed as UTF-8.
    SetConsoleOutputCP(CP_UTF8);
}

QStringList programArguments(int, char**) {
    QStringList args;
    int n = 0;
    if (LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n)) {
        for (int i = 0; i < n; ++i)
            args << QString::fromWCharArray(w[i]);
        // Pointers and strings are one block, freed by a single call.
        LocalFree(w);
    }
    return args;
}
