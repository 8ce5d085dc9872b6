#include "config/profilewriter.h"

#include "config/codepage.h"
#include "config/profilereader.h"
#include "config/profiletext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Result<> writeProfileValue(const QString& path, const QString& section, const QString& entry, const QByteArray& value,
                           const OwnerOnly& ownerOnly) {
    const auto fail = [](const QString& why) { return failed(why); };
    // Without a way to protect it, the secret is not written at all.
    if (!ownerOnly) return fail(QStringLiteral("dosya izinleri ayarlanamadı"));
    if (value.contains('\n') || value.contains('\r')) return fail(QStringLiteral("değer satır sonu içeremez"));
    ProfileText old;
    QFile in(path);
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
        std::optional<ProfileText> decoded = decodeProfileText(in.readAll());
        in.close();
        // Written back in another encoding, every other setting of the file would be lost.
        if (!decoded) return fail(QStringLiteral("dosyanın kodlaması tanınmadı"));
        old = std::move(*decoded);
    }
    const bool crlf = old.text.contains(QLatin1String("\r\n")) || old.text.isEmpty();
    const QString eol = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = old.text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);

    const QString wanted = QString::fromUtf8(value);
    const QString sec = section.toLower();
    const QString key = entry.toLower();
    const QString newLine = entry + QLatin1Char('=') + wanted;
    // The first occurrence of the section is the one that counts, as for the reader.
    qsizetype sectionAt = -1, lastInSection = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const ProfileLine l = classifyProfileLine(lines[i]);
        if (l.kind == ProfileLine::Kind::Section) {
            if (sectionAt >= 0) break;
            if (l.name == sec) sectionAt = lastInSection = i;
            continue;
        }
        if (sectionAt < 0) continue;
        if (!lines[i].trimmed().isEmpty()) lastInSection = i;
        if (l.kind == ProfileLine::Kind::Entry && l.name == key) {
            lines[i] = newLine;
            done = true;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            lines.insert(lastInSection + 1, newLine);
        } else {
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(newLine);
        }
    }
    const QString text = lines.join(eol) + eol;
    if (old.encoding == ProfileEncoding::Windows1254 && !toWindows1254Exact(text))
        return fail(QStringLiteral("değer dosyanın kod sayfasında (1254) yazılamıyor"));
    const QByteArray bytes = encodeProfileText(text, old.encoding);

    // The file is replaced as a file of its own: a link at `path` is replaced, never followed, so
    // the secret cannot be written into (or the mode of) a file the link points at.
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QString temporary;
    {
        QTemporaryFile out(folder + QLatin1Char('/') + QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
        if (!out.open()) return fail(out.errorString());
        // Before anything is written, so the secret is never readable by others, not even briefly.
        if (const Result<> only = ownerOnly(out); !only) return only;
        if (out.write(bytes) != bytes.size()) return fail(out.errorString());
        if (!out.flush()) return fail(out.errorString());
#ifdef Q_OS_UNIX
        if (::fsync(out.handle()) != 0) return fail(QStringLiteral("diske yazılamadı"));
#endif
        out.setAutoRemove(false);
        temporary = out.fileName();
    } // closed for real (QTemporaryFile::close keeps its handle): Windows renames no open file
    std::error_code ec;
    std::filesystem::rename(temporary.toStdU16String(), path.toStdU16String(), ec);
    if (ec) {
        QFile::remove(temporary);
        return fail(QString::fromLocal8Bit(ec.message()));
    }
    // Success only when the value is what a reader now finds there.
    const Result<ProfileReader> back = ProfileReader::read(path);
    if (!back) return std::unexpected(back.error());
    if (back->value(section, entry) != wanted) return fail(QStringLiteral("yazılan değer geri okunamadı"));
    return {};
}
