#include "platform/ftplisting.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {
using ftp::Entry;

// One line of a machine listing (MLSD): "fact=value;fact=value; name".
std::optional<Entry> mlsdLine(const QString& line) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space < 0) return std::nullopt;
    Entry e;
    e.name = line.mid(space + 1);
    e.kind = QStringLiteral("?");
    for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!fact.startsWith(QLatin1String("type="), Qt::CaseInsensitive)) continue;
        const QString t = fact.mid(5).toLower();
        if (t == QLatin1String("cdir") || t == QLatin1String("pdir")) return std::nullopt;
        e.kind = t == QLatin1String("file")                     ? QStringLiteral("N")
                 : t == QLatin1String("dir")                    ? QStringLiteral("D")
                 : t.startsWith(QLatin1String("os.unix=slink")) ? QStringLiteral("L")
                                                                : QStringLiteral("?");
    }
    return e;
}

// One line of a plain listing, Unix ("-rw-r--r-- 1 u g 12 Dec 22 05:30 name") or
// Windows ("12-22-26  05:30AM  <DIR>  name" or with a size).
std::optional<Entry> listLine(const QString& line) {
    // Exactly one blank is taken after the three date fields, so further leading blanks stay in
    // the name. A "total 8" line does not match.
    static const QRegularExpression unixLine(
        QStringLiteral(R"(^([-dlbcps])\S*\s+\d+\s+\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\S+\s(.+)$)"));
    static const QRegularExpression dos(QStringLiteral(R"(^\d\d-\d\d-\d\d+\s+\d\d:\d\d[AP]M\s+(<DIR>|\d+)\s+(.+)$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = unixLine.match(line); m.hasMatch()) {
        const QChar k = m.captured(1).at(0);
        QString name = m.captured(2);
        // "a -> b" becomes "a"; other kinds may hold an arrow in their real name and keep it.
        if (k == QLatin1Char('l')) name = name.section(QLatin1String(" -> "), 0, 0);
        return Entry{name, k == QLatin1Char('-')   ? QStringLiteral("N")
                           : k == QLatin1Char('d') ? QStringLiteral("D")
                           : k == QLatin1Char('l') ? QStringLiteral("L")
                                                   : QStringLiteral("?")};
    }
    if (const auto m = dos.match(line); m.hasMatch())
        return Entry{m.captured(2),
                     m.captured(1).startsWith(QLatin1Char('<')) ? QStringLiteral("D") : QStringLiteral("N")};
    return std::nullopt;
}
} // namespace

namespace ftp {

std::vector<Entry> parseListing(const QByteArray& text, bool machine, const QString& mask) {
    // The converted pattern is anchored: "*.txt" takes "A.TXT" but not "a.txt.bak".
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(mask),
                                   QRegularExpression::CaseInsensitiveOption);
    std::vector<Entry> entries;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        // A carriage return left on would become part of the name, and "*.txt" would then miss it.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty()) continue;
        const auto e = machine ? mlsdLine(line) : listLine(line);
        if (e && match.match(e->name).hasMatch()) entries.push_back(*e);
    }
    return entries;
}

} // namespace ftp
