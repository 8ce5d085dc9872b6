/*
 * Roots the fixed paths at drive C:, with a forward slash.
 */
#include "platform/paths.h"

QString Paths::defaultRoot() {
    return QStringLiteral("C:/");
}
