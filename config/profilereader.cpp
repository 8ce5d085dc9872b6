#include "config/profilereader.h"

#include "config/codepage.h"

#include <QFile>

ProfileReader ProfileReader::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.readAll());
}

ProfileReader ProfileReader::parse(const QByteArray& raw) {
    QString text;
    if (raw.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(raw.mid(3));
    else
        text = fromWindows1254(raw);

    ProfileReader r;
    QString section;
    bool inSection = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.indexOf(QLatin1Char(']'));
            section = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toLower();
            inSection = true;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (!inSection || eq < 0)
            continue;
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
        if (e.section == s && e.key == k)
            return e.value;
    return std::nullopt;
}
