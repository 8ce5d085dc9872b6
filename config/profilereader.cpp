#include "config/profilereader.h"

#include "config/codepage.h"

#include <QFile>
#include <QStringList>

ProfileReader ProfileReader::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return parse(f.readAll());
}

ProfileReader ProfileReader::parse(const QByteArray& raw) {
    QString text;
    if (raw.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(raw.mid(3));
    else
        text = fromWindows1254(raw);

    ProfileReader r;
    // As the system reads: lines before the first section belong to the section "", a section
    // header runs to the last ']' (a '[' line without one is no header), and only the first
    // occurrence of a section counts.
    QString section;
    bool counted = true;
    QStringList seen{QString()};
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        const int close = line.lastIndexOf(QLatin1Char(']'));
        if (line.startsWith(QLatin1Char('[')) && close > 0) {
            section = line.mid(1, close - 1).trimmed().toLower();
            counted = !seen.contains(section);
            seen << section;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!counted || eq < 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        // The Windows reader drops one pair of enclosing quotes.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        r.entries.push_back({section, line.left(eq).trimmed().toLower(), value});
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
