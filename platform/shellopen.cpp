/*
 * Starts a file through ShellExecuteW on Windows and through a detached QProcess elsewhere, in
 * both cases after checking that the path leads to an existing file.
 */
#include "platform/shellopen.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>

bool shellOpen(const QString& file, const QString& workingFolder) {
    if (!QFileInfo(file).isFile()) return false;
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"Open", reinterpret_cast<LPCWSTR>(file.utf16()), nullptr,
                                                reinterpret_cast<LPCWSTR>(workingFolder.utf16()), SW_SHOWNORMAL));
    // The returned value is no real handle: up to 32 it is an error code, such as 2 for a file not
    // found.
    return result > 32;
}
#else
#include <QProcess>

bool shellOpen(const QString& file, const QString& workingFolder) {
    if (!QFileInfo(file).isFile()) return false;
    // The program is started as given, with no arguments and no shell in between.
    return QProcess::startDetached(file, {}, workingFolder);
}
#endif
