/*
 * Forces a file's data or a folder's names to disk with fsync on a descriptor of its own; failures
 * are not reported.
 */
#include "platform/durable.h"

#include <QFile>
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
    sync(path, O_NOFOLLOW);
}

void syncFolder(const QString& folder) {
    sync(folder, O_DIRECTORY);
}
