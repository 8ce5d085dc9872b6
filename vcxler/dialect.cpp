#include "vcxler/dialect.h"

#include <QSqlDriver>

Dialect Dialect::of(const QSqlDatabase& db) {
    if (db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return Dialect(Kind::Postgres);
    return Dialect(Kind::MSSql);
}

QString Dialect::midnight(const QDate& d) const {
    const QString text = d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    if (kind == Kind::Postgres)
        return QStringLiteral("CAST('%1' AS timestamp)").arg(text);
    return QStringLiteral("CONVERT(DATETIME,'%1',102)").arg(text);
}

QString Dialect::usDate(const QDate& d) const {
    if (kind == Kind::Postgres)
        return QStringLiteral("CAST('%1' AS timestamp)").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    return QStringLiteral("convert(datetime,'%1/%2/%3',101)").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString Dialect::firstRowApply(const QString& function, const QString& column, const QString& alias) const {
    if (kind == Kind::Postgres)
        return QStringLiteral("CROSS JOIN LATERAL (SELECT * FROM %1(%2) LIMIT 1) %3").arg(function, column, alias);
    return QStringLiteral("CROSS APPLY (SELECT TOP 1 * FROM %1(%2)) %3").arg(function, column, alias);
}

QString Dialect::abortOnError() const {
    return kind == Kind::Postgres ? QString() : QStringLiteral("SET XACT_ABORT ON");
}

QString Dialect::transactionOpen() const {
    return kind == Kind::Postgres ? QStringLiteral("SELECT 1") : QStringLiteral("SELECT @@TRANCOUNT");
}

Dialect::BackupCheck Dialect::backupCheck() const {
    if (kind == Kind::Postgres) {
        // The table of contents, then every data block read through to a script that goes
        // nowhere; "--" so that no path is ever taken for an option.
        const QString program = QStringLiteral("pg_restore");
        return {QString(),
                {{program, QStringLiteral("--list"), QStringLiteral("--")},
                 {program, QStringLiteral("--file=-"), QStringLiteral("--")}}};
    }
    return {QStringLiteral("RESTORE VERIFYONLY FROM DISK = ? WITH CHECKSUM"), {}};
}
