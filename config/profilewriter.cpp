/*
 * Sets one entry by reading the whole file into a list of lines, changing or adding one line
 * there, and writing the list to a temporary file that is then renamed over the original. Until
 * that rename the original is not touched, so a failure on the way leaves the old settings in
 * place. Every failure returns false and puts its reason in `error` when the caller gave one.
 */
#include "config/profilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>
#include <filesystem>

#include "platform/owneronly.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
QByteArray sectionOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return {};
    const int close = t.indexOf(']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed().toLower();
}

// `entry` must already be in lower case, as only the name found in the line is folded.
bool isEntry(const QByteArray& line, const QByteArray& entry) {
    const QByteArray t = line.trimmed();
    const int eq = t.indexOf('=');
    return eq > 0 && !t.startsWith(';') && t.left(eq).trimmed().toLower() == entry;
}
} // namespace

bool writeProfileValue(const QString& path, const QString& section, const QString& entry, const QByteArray& value,
                       QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // A line break would end the entry and turn the rest of the value into lines of its own.
    if (value.contains('\n') || value.contains('\r')) return fail(QStringLiteral("değer satır sonu içeremez"));
    QByteArray old;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
        old = in.readAll();
        in.close();
    }
    // One line ending serves the whole file: a CRLF anywhere selects CRLF, and so does a new or
    // empty file.
    const bool crlf = old.contains("\r\n") || old.isEmpty();
    const QByteArray eol = crlf ? "\r\n" : "\n";
    QList<QByteArray> lines = old.split('\n');
    // The final line break leaves an empty piece after the split; kept, it would add a blank line
    // at each write.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);

    const QByteArray sec = section.toUtf8().toLower();
    const QByteArray key = entry.toUtf8().toLower();
    const QByteArray newLine = entry.toUtf8() + '=' + value;
    qsizetype sectionAt = -1, lastInSection = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QByteArray s = sectionOf(lines[i]);
        if (!s.isEmpty()) {
            // The next header ends the search, so only the first section of that name is edited,
            // the one ProfileReader counts.
            if (sectionAt >= 0) break;
            if (s == sec) sectionAt = lastInSection = i;
            continue;
        }
        if (sectionAt < 0) continue;
        // Remembers the last line that is not blank, so a new entry goes before the blank lines
        // that part two sections. With "[renewal]", "a=1", "", "[ui]" it is 1, and the entry is
        // inserted at 2.
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        if (isEntry(lines[i], key)) {
            lines[i] = newLine;
            done = true;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            lines.insert(lastInSection + 1, newLine);
        } else {
            lines.append('[' + section.toUtf8() + ']');
            lines.append(newLine);
        }
    }

    // The file is replaced as a file of its own: a link at `path` is replaced, never followed, so
    // the secret cannot be written into (or the mode of) a file the link points at.
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QString temporary;
    {
        // Made in the target's own folder so that the rename stays within one file system.
        QTemporaryFile out(folder + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
        if (!out.open()) return fail(out.errorString());
        // Before anything is written, so the secret is never readable by others, not even briefly.
        QString why;
        if (!makeOwnerOnly(out, &why)) return fail(why);
        for (const QByteArray& l : lines)
            if (out.write(l + eol) != l.size() + eol.size()) return fail(out.errorString());
        if (!out.flush()) return fail(out.errorString());
#ifdef Q_OS_UNIX
        // The data must be on disk before the rename, or a power cut could leave the final name on
        // an incomplete file.
        if (::fsync(out.handle()) != 0) return fail(QStringLiteral("diske yazılamadı"));
#endif
        // Up to here an early return deletes the temporary file by itself; from now on the failed
        // rename below has to remove it.
        out.setAutoRemove(false);
        temporary = out.fileName();
    } // closed for real (QTemporaryFile::close keeps its handle): Windows renames no open file
    std::error_code ec;
    // Replaces an existing file, which QFile::rename refuses to do.
    std::filesystem::rename(temporary.toStdU16String(), path.toStdU16String(), ec);
    if (ec) {
        QFile::remove(temporary);
        return fail(QString::fromLocal8Bit(ec.message()));
    }
    return true;
}
