/*
 * Hands libzip the whole file under its UTF-16 name with backslashes.
 */
#include "platform/zipsource.h"

#include <QDir>

zip_source_t* fileSource(const QString& path, zip_error_t* e) {
    // Kept in a local because utf16() points into this string, which must outlive the call.
    const QString native = QDir::toNativeSeparators(path);
    return zip_source_win32w_create(reinterpret_cast<const wchar_t*>(native.utf16()), 0, -1, e);
}
