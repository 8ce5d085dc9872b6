/*
 * Sets the mode through the open descriptor and checks it by path.
 */
#include "platform/owneronly.h"

#include <QFile>
#include <QFileDevice>

#include <sys/stat.h>

bool makeOwnerOnly(QFileDevice& file, QString* error) {
    if (fchmod(file.handle(), S_IRUSR | S_IWUSR) == 0) return true;
    if (error) *error = QStringLiteral("dosya izinleri ayarlanamadı");
    return false;
}

bool isOwnerOnly(const QString& path) {
    struct stat st {};
    // The mask leaves out the file type and the special bits.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0777) == 0600;
}
