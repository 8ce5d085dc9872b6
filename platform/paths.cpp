#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

Paths::Paths(const QString& root) : rootDir(QDir::cleanPath(root)) {}

// The existing name's own spelling, also where the file system ignores case (Windows).
static QString matchPart(const QString& dir, const QString& name) {
    const QStringList entries =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.contains(name)) return name;
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
    return name;
}

QString Paths::fixed(const QString& windowsPath) const {
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':')) p = p.mid(2);
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = rootDir;
    for (const QString& part : parts)
        current = QDir::cleanPath(current + QLatin1Char('/') + matchPart(current, part));
    return current;
}

QString Paths::settingFolder(const QString& text) const {
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    const bool trailing = t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'));
    QString mapped;
    const bool drivePath = t.size() >= 3 && t.at(0).isLetter() && t.at(1) == QLatin1Char(':') &&
                           (t.at(2) == QLatin1Char('\\') || t.at(2) == QLatin1Char('/'));
#ifdef Q_OS_WIN
    // A station may keep its backups on another drive (D:\YEDEK\); only C: is under the root.
    if (drivePath && t.at(0).toUpper() != QLatin1Char('C'))
        mapped = QDir::cleanPath(QDir::fromNativeSeparators(t));
    else if (t.startsWith(QStringLiteral("\\\\")))
        mapped = t; // a share of another machine
    else
#endif
        if (drivePath)
        mapped = fixed(t);
    // Drive-relative forms ("C:export") and rooted ones without a drive ("\\x") are refused.
    else if (QDir::isAbsolutePath(QDir::fromNativeSeparators(t)) && !t.startsWith(QLatin1Char('\\')) &&
             !(t.size() >= 2 && t.at(1) == QLatin1Char(':')))
        mapped = QDir::cleanPath(QDir::fromNativeSeparators(t));
    else
        return QString();
    if (trailing && !mapped.endsWith(QLatin1Char('/'))) mapped += QLatin1Char('/');
    return mapped;
}
