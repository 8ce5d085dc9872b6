/*
 * Turns the text of an initialisation file into a flat list of entries and looks values up in it.
 * Files and raw bytes go through decodeProfileText to parseText, which sorts each line with
 * classifyProfileLine. Names are lowercased while parsing and again in the lookup, so the
 * comparison there can be exact.
 */
#include "config/profilereader.h"

#include "config/profiletext.h"

#include <QDir>
#include <QFile>
#include <QStringList>

ProfileLine classifyProfileLine(const QString& raw) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) return {};
    // With the last ']' as the end, "[a]b]" names the section "a]b". A '[' line without one falls
    // through, so "[a=1" is an entry with the key "[a".
    const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
    if (line.startsWith(QLatin1Char('[')) && close > 0)
        return {ProfileLine::Kind::Section, line.mid(1, close - 1).trimmed().toLower(), {}};
    // The first '=' splits the line, so "a=b=c" gives the value "b=c".
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return {};
    // Trimmed before the quotes go, so blanks inside them survive.
    QString value = line.mid(eq + 1).trimmed();
    // The Windows reader drops one pair of enclosing quotes.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return {ProfileLine::Kind::Entry, line.left(eq).trimmed().toLower(), value};
}

Result<ProfileReader> ProfileReader::read(const QString& path) {
    QFile f(path);
    if (!f.exists()) return ProfileReader();
    const QString shown = QDir::toNativeSeparators(path);
    if (!f.open(QIODevice::ReadOnly)) return failed(QStringLiteral("%1 okunamadı: %2").arg(shown, f.errorString()));
    const std::optional<ProfileText> text = decodeProfileText(f.readAll());
    if (!text)
        return failed(QStringLiteral("%1 okunamadı: kodlaması tanınmadı (ANSI, UTF-8 ya da Unicode "
                                     "olarak kaydedin).")
                          .arg(shown));
    return parseText(text->text);
}

ProfileReader ProfileReader::load(const QString& path) {
    // The failure text is lost here; callers that must tell an unreadable file from an empty one
    // need read.
    return read(path).value_or(ProfileReader());
}

ProfileReader ProfileReader::parse(const QByteArray& raw) {
    const std::optional<ProfileText> text = decodeProfileText(raw);
    return text ? parseText(text->text) : ProfileReader();
}

ProfileReader ProfileReader::parseText(const QString& text) {
    ProfileReader r;
    // Lines before the first section belong to the section "", and only the first occurrence of
    // a section counts.
    QString section;
    bool counted = true;
    // Starting with "" makes a later "[]" header a repeat, whose entries are skipped.
    QStringList seen{QString()};
    // Splitting at LF leaves a CR on CRLF lines; classifyProfileLine trims it off.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const ProfileLine l = classifyProfileLine(line);
        if (l.kind == ProfileLine::Kind::Section) {
            section = l.name;
            counted = !seen.contains(section);
            seen << section;
        } else if (l.kind == ProfileLine::Kind::Entry && counted) {
            // Repeated keys are all stored; the lookup goes in file order and stops at the first.
            r.entries.push_back({section, l.name, l.value});
        }
    }
    return r;
}

std::optional<QString> ProfileReader::value(const QString& section, const QString& entry) const {
    const QString s = section.toLower();
    const QString k = entry.toLower();
    for (const Entry& e : entries)
        if (e.section == s && e.key == k) return e.value;
    return std::nullopt;
}
