#include "platform/paths.h"

#include <QDir>

QString Paths::defaultRoot() {
    return QStringLiteral("C:/");
}

QString shownPath(const QString& path) {
    QString p = QDir::toNativeSeparators(path);
    // The long-path forms say nothing to a reader: \\?\UNC\NAS\x is \\NAS\x, \\?\T:\x is T:\x.
    if (p.startsWith(QStringLiteral("\\\\?\\UNC\\"))) return QStringLiteral("\\\\") + p.mid(8);
    if (p.startsWith(QStringLiteral("\\\\?\\"))) return p.mid(4);
    return p;
}
