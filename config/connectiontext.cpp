/*
 * Builds the connection strings for OLE DB and ODBC from the credentials and a database name.
 * Server, login, password and database pass through the quoting function of their form, so a
 * semicolon in a password cannot begin a new keyword. The driver name and the extra keywords go in
 * exactly as given. The functions keep no state and can be called in any order.
 */
#include "config/connectiontext.h"

namespace {
bool edgeBlank(const QString& v) {
    return !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
}

// OLE DB takes a value as it stands unless it holds a separator, has blanks at an end or opens
// with a quote of its own.
bool oledbNeedsQuotes(const QString& v) {
    // A double quote inside the value alone needs nothing: `a"b` stays as it is, while `"ab` is
    // quoted.
    return edgeBlank(v) || v.contains(QLatin1Char(';')) ||
           (!v.isEmpty() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')));
}

// ODBC: braces only where the grammar needs them; a driver may keep them in the value, so a
// quote in a company name must not bring them.
bool odbcNeedsBraces(const QString& v) {
    return edgeBlank(v) || v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}'));
}
} // namespace

QString quoteOledbValue(const QString& value) {
    if (!oledbNeedsQuotes(value)) return value;
    QString inner = value;
    // Inner quotes are doubled before the outer ones are added; the other way round the outer ones
    // would be doubled too. `a;"b` becomes `"a;""b"`.
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString quoteOdbcValue(const QString& value) {
    if (!odbcNeedsBraces(value)) return value;
    QString inner = value;
    // Only the closing brace is doubled, since it alone could end the value early: `a}b;c` becomes
    // `{a}}b;c}`.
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
    // With splitPort on, `host,1433` becomes `;Server=host;Port=1433`. Off, or without a comma,
    // the server text stays whole.
    const qsizetype comma = server.lastIndexOf(QLatin1Char(','));
    if (!s.splitPort || comma < 0) return QStringLiteral(";Server=") + quoteOdbcValue(server);
    return QStringLiteral(";Server=") + quoteOdbcValue(server.left(comma).trimmed()) + QStringLiteral(";Port=") +
           quoteOdbcValue(server.mid(comma + 1).trimmed());
}

QString odbcForDriver(const Credentials& c, const QString& database, const InstallSettings& s) {
    QString text = QStringLiteral("Driver=") + s.odbcDriver + serverPart(c.srv, s) + QStringLiteral(";UID=") +
                   quoteOdbcValue(c.us) + QStringLiteral(";PWD=") + quoteOdbcValue(c.pas) +
                   QStringLiteral(";Database=") + quoteOdbcValue(database);
    // Not quoted, because it may hold several keywords with semicolons between them; only the
    // leading one is added here.
    if (!s.odbcExtra.isEmpty()) text += QLatin1Char(';') + s.odbcExtra;
    return text;
}

QString companyDatabase(const QString& firma, long long year) {
    return firma.trimmed() + QLatin1Char('_') + QString::number(year);
}
