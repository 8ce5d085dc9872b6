/*
 * Hands libzip the whole file under the name as QFile encodes it for the file system.
 */
#include "platform/zipsource.h"

#include <QFile>

zip_source_t* fileSource(const QString& path, zip_error_t* e) {
    return zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, e);
}
