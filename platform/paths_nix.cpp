/*
 * Puts the fixed paths under / and shows paths unchanged.
 */
#include "platform/paths.h"

QString Paths::defaultRoot() {
    return QStringLiteral("/");
}

QString shownPath(const QString& path) {
    return path;
}
