/*
 * Flushes the copy through its system handle and puts it in place, with ReplaceFileW when a target
 * exists and MoveFileExW when there is none.
 */
#include "platform/filereplace_os.h"

#include <QDir>
#include <QFile>
#include <io.h>
#include <windows.h>

namespace {
bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}
} // namespace

// Qt hands out a C descriptor, and _get_osfhandle turns it into the handle Windows needs.
bool syncToDisk(int handle, QString* error) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(handle))) ||
           fail(error, QStringLiteral("diske yazılamadı (hata %1)").arg(GetLastError()));
}

bool putInPlace(const QString& copy, const QString& to, const QString& backup, bool targetExists, QString* error) {
    const std::wstring copyW = QDir::toNativeSeparators(copy).toStdWString();
    const std::wstring toW = QDir::toNativeSeparators(to).toStdWString();
    const std::wstring backupW = QDir::toNativeSeparators(backup).toStdWString();
    BOOL ok;
    if (targetExists) {
        // Replaces in one step and keeps the old file under the backup name.
        QFile::remove(backup);
        // The flag lets the replacement go through even when the old file's attributes or access
        // list cannot be merged into the new one.
        ok = ReplaceFileW(toW.c_str(), copyW.c_str(), backupW.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr);
    } else {
        // Without the flag to replace, this fails if a target has appeared since the caller
        // looked.
        ok = MoveFileExW(copyW.c_str(), toW.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return ok || fail(error, QStringLiteral("yerine konamadı (hata %1)").arg(GetLastError()));
}
