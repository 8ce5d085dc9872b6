/*
 * Pushes file data and folder names to the disk with fsync. The functions that take a path open it
 * themselves and drop errors; the one that takes a handle reports them.
 */
#include "platform/durable.h"
#include "platform/oserror.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
void sync(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

void syncFile(const QString& path) {
    // O_NOFOLLOW makes the open fail on a symbolic link, which is then left unsynced.
    sync(path, O_NOFOLLOW);
}

Result<> syncOpenFile(int handle) {
    if (::fsync(handle) != 0) return failed(osErrorText(errno));
    return {};
}

void startWriting(int handle, qint64 offset, qint64 length) {
#ifdef __linux__
    ::sync_file_range(handle, offset, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)handle, (void)offset, (void)length;
#endif
}

void syncFolder(const QString& folder) {
    sync(folder, O_DIRECTORY);
}
