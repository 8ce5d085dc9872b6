/*
 * Does the last steps of a replacement with POSIX calls: data is synced, the old file gets its
 * backup name through a hard link, and a rename swaps the copy in. The target's name is not
 * removed at any point in between.
 */
#include "platform/filereplace_os.h"
#include "platform/oserror.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString sysError() {
    return osErrorText(errno);
}

void syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

Result<> syncToDisk(int handle) {
    if (::fsync(handle) != 0) return failed(sysError());
    return {};
}

Result<> putInPlace(const QString& copy, const QString& to, const QString& backup, bool targetExists) {
    if (targetExists) {
        // A second name for the old file costs no space, so a full disk cannot lose the rollback.
        const QByteArray link = QFile::encodeName(backup + QLatin1String(".tmp"));
        ::unlink(link.constData());
        if (::link(QFile::encodeName(to).constData(), link.constData()) != 0)
            return failed(QStringLiteral("önceki sürüm saklanamadı: ") + sysError());
        // The rename replaces an older backup in one step, so that one stays until its successor
        // is ready.
        if (::rename(link.constData(), QFile::encodeName(backup).constData()) != 0) {
            // Taken before the unlink, which may change errno.
            const QString why = sysError();
            ::unlink(link.constData());
            return failed(QStringLiteral("önceki sürüm saklanamadı: ") + why);
        }
    }
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(to).constData()) != 0)
        return failed(QStringLiteral("yerine konamadı: ") + sysError());
    // The rename changed the folder, not the file's data, so the folder needs its own sync.
    syncFolder(QFileInfo(to).absolutePath());
    return {};
}
