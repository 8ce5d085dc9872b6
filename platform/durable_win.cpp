/*
 * Flushes file data with FlushFileBuffers. A path that cannot be opened is passed over silently,
 * while a failed flush of an open handle is reported with its error number.
 */
#include "platform/durable.h"

#include <QDir>

#include <io.h>
#include <windows.h>

void syncFile(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    // FlushFileBuffers needs a handle with write access, hence GENERIC_WRITE although nothing is
    // written.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(native.utf16()), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(h);
    CloseHandle(h);
}

Result<> syncOpenFile(int handle) {
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(handle))))
        return failed(QStringLiteral("diske yazılamadı (hata %1)").arg(GetLastError()));
    return {};
}

// The cache manager writes behind on its own.
void startWriting(int, qint64, qint64) {}

// NTFS journals its names.
void syncFolder(const QString&) {}
