#include "platform/shellopen.h"

#include <QFileInfo>

#include <windows.h>

#include <shellapi.h>

bool shellOpen(const QString& file, const QString& workingFolder) {
    if (!QFileInfo(file).isFile())
        return false;
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"Open", reinterpret_cast<LPCWSTR>(file.utf16()), nullptr,
                                                reinterpret_cast<LPCWSTR>(workingFolder.utf16()), SW_SHOWNORMAL));
    return result > 32;
}
