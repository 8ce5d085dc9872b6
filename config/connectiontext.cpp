#include "config/connectiontext.h"

static bool needsQuoting(const QString& v) {
    if (v.isEmpty())
        return false;
    if (v.front().isSpace() || v.back().isSpace())
        return true;
    for (QChar c : v)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('{') ||
            c == QLatin1Char('}'))
            return true;
    return false;
}

QString quoteOledbValue(const QString& value) {
    if (!needsQuoting(value))
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString quoteOdbcValue(const QString& value) {
    if (!needsQuoting(value))
        return value;
    QString inner = value;
    inner.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString oledbConnectionText(const Credentials& c, const QString& database) {
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + quoteOledbValue(c.pas) +
           QStringLiteral(";Persist Security Info=True;User ID=") + quoteOledbValue(c.us) +
           QStringLiteral(";Initial Catalog=") + quoteOledbValue(database) + QStringLiteral(";Data Source=") +
           quoteOledbValue(c.srv);
}

QString odbcConnectionText(const Credentials& c, const QString& database, const QString& driver) {
    return QStringLiteral("Driver=") + driver + QStringLiteral(";Server=") + quoteOdbcValue(c.srv) +
           QStringLiteral(";UID=") + quoteOdbcValue(c.us) + QStringLiteral(";PWD=") + quoteOdbcValue(c.pas) +
           QStringLiteral(";Database=") + quoteOdbcValue(database);
}

static QString serverPart(const QString& server, const InstallSettings& s) {
    const int comma = server.lastIndexOf(QLatin1Char(','));
    if (!s.splitPort || comma < 0)
        return QStringLiteral(";Server=") + quoteOdbcValue(server);
    return QStringLiteral(";Server=") + quoteOdbcValue(server.left(comma).trimmed()) + QStringLiteral(";Port=") +
           quoteOdbcValue(server.mid(comma + 1).trimmed());
}

QString odbcForDriver(const Credentials& c, const QString& database, const InstallSettings& s) {
    QString text = QStringLiteral("Driver=") + s.odbcDriver + serverPart(c.srv, s) + QStringLiteral(";UID=") +
                   quoteOdbcValue(c.us) + QStringLiteral(";PWD=") + quoteOdbcValue(c.pas) +
                   QStringLiteral(";Database=") + quoteOdbcValue(database);
    if (!s.odbcExtra.isEmpty())
        text += QLatin1Char(';') + s.odbcExtra;
    return text;
}
