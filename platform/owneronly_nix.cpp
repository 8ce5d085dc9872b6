/*
 * Sets mode 0600 through the open descriptor; the check goes by path and compares all nine
 * permission bits, so 0640 fails.
 */
#include "platform/owneronly.h"

#include <QFile>
#include <QFileDevice>

#include <sys/stat.h>

Result<> makeOwnerOnly(QFileDevice& file) {
    if (fchmod(file.handle(), S_IRUSR | S_IWUSR) != 0) return failed(QStringLiteral("dosya izinleri ayarlanamadı"));
    return {};
}

bool isOwnerOnly(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0777) == 0600;
}
