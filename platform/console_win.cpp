#include "platform/console.h"

#include <cstdio>
#include <io.h>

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
    const bool in = unconnected(STD_INPUT_HANDLE), out = unconnected(STD_OUTPUT_HANDLE),
               err = unconnected(STD_ERROR_HANDLE);
    if (!(in || out || err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (in && std::freopen("CONIN$", "r", stdin))
        SetStdHandle(STD_INPUT_HANDLE, CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                   OPEN_EXISTING, 0, nullptr));
    // The streams and the system's handles name the same console, which writeOut finds.
    if (out && std::freopen("CONOUT$", "w", stdout))
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
    if (err && std::freopen("CONOUT$", "w", stderr))
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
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

namespace {
void write(FILE* stream, DWORD which, const QString& text) {
    std::fflush(stream);
    const HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    // A console takes characters, not bytes: its code page never garbles them.
    if (h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
        DWORD written = 0;
        WriteConsoleW(h, reinterpret_cast<const wchar_t*>(text.utf16()), DWORD(text.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

void writeOut(const QString& text) {
    write(stdout, STD_OUTPUT_HANDLE, text);
}

void writeErr(const QString& text) {
    write(stderr, STD_ERROR_HANDLE, text);
}
