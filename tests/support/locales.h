#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>

// Makes a locale such as "tr_TR.UTF-8" usable by this process and the programs it starts: when the
// machine lacks it, it is built from Debian's locale sources where only LOCPATH looks. False when
// it cannot be had.
inline bool provideLocale(const char* locale) {
    // NOLINTBEGIN(concurrency-mt-unsafe): tests switch the process locale on purpose, from the main
    // thread before a job runs.
    const char* before = std::setlocale(LC_ALL, nullptr);
    const QByteArray saved(before ? before : "C");
    const bool present = std::setlocale(LC_ALL, locale) != nullptr;
    std::setlocale(LC_ALL, saved.constData());
    // NOLINTEND(concurrency-mt-unsafe)
    if (present) return true;
    static QTemporaryDir dir;
    const QByteArray name(locale);
    const qsizetype dot = name.indexOf('.');
    if (dot < 0 || !dir.isValid()) return false;
    if (QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QString::fromLatin1(name.left(dot)), QStringLiteral("-f"),
                           QString::fromLatin1(name.mid(dot + 1)), dir.filePath(QString::fromLatin1(name))}) != 0)
        return false;
    qputenv("LOCPATH", QFile::encodeName(dir.path()));
    return true;
}
