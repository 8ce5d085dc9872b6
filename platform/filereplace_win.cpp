/*
 * Finishes a replacement with Win32 calls: data is flushed through the open handle, then the copy
 * takes the target's name, by ReplaceFileW when there is a target to keep as backup and by
 * MoveFileExW when there is none.
 */
#include "platform/filereplace_os.h"

#include <QDir>
#include <QFile>
#include <io.h>
#include <windows.h>

Result<> syncToDisk(int handle) {
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(handle))))
        return failed(QStringLiteral("diske yazılamadı (hata %1)").arg(GetLastError()));
    return {};
}

Result<> putInPlace(const QString& copy, const QString& to, const QString& backup, bool targetExists) {
    const std::wstring copyW = QDir::toNativeSeparators(copy).toStdWString();
    const std::wstring toW = QDir::toNativeSeparators(to).toStdWString();
    const std::wstring backupW = QDir::toNativeSeparators(backup).toStdWString();
    BOOL ok;
    if (targetExists) {
        // Replaces in one step and keeps the old file under the backup name.
        QFile::remove(backup);
        ok = ReplaceFileW(toW.c_str(), copyW.c_str(), backupW.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr);
    } else {
        // Without MOVEFILE_REPLACE_EXISTING the move fails if a target has appeared since the
        // caller looked, rather than overwriting it without a backup.
        ok = MoveFileExW(copyW.c_str(), toW.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) return failed(QStringLiteral("yerine konamadı (hata %1)").arg(GetLastError()));
    return {};
}
