/*
 * Opens an existing file through ShellExecuteW, with both paths turned to backslashes; a result
 * above 32 means success.
 */
#include "platform/shellopen.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <shellapi.h>

bool shellOpen(const QString& file, const QString& workingFolder) {
    if (!QFileInfo(file).isFile()) return false;
    // Held in a named variable because the pointer from c_str() must stay valid during the call.
    const std::wstring fileW = QDir::toNativeSeparators(file).toStdWString();
    const std::wstring folderW = QDir::toNativeSeparators(workingFolder).toStdWString();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"Open", fileW.c_str(), nullptr, folderW.c_str(), SW_SHOWNORMAL));
    return result > 32;
}
