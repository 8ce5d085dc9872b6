/*
 * Builds the SQL text, and for PostgreSQL's backup check the program calls, whose form depends on
 * the server; nothing here runs them. The choice rests on `kind`, which of() takes from the
 * connection, and the methods change no state, so they can be called in any order. Values that go
 * in as `?` are left for the caller to bind in the order they appear, while a database name that
 * must stand as an identifier passes through quotedName(). An empty result means the server needs
 * no such step.
 */
#include "vcxler/dialect.h"

#include <QSqlDriver>

Dialect Dialect::of(const QSqlDatabase& db) {
    // The driver pointer is tested before it is used. A connection without a driver, and a driver
    // that reports a server other than PostgreSQL, both end up with the T-SQL forms below.
    if (db.driver() && db.driver()->dbmsType() == QSqlDriver::PostgreSQL) return Dialect(Kind::Postgres);
    return Dialect(Kind::MSSql);
}

QString Dialect::midnight(const QDate& d) const {
    const QString text = d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // Both servers get the same year-first text. Style 102 tells T-SQL to read it as year, month,
    // day, whatever date order the session's language has.
    if (kind == Kind::Postgres) return QStringLiteral("CAST('%1' AS timestamp)").arg(text);
    return QStringLiteral("CONVERT(DATETIME,'%1',102)").arg(text);
}

QString Dialect::usDate(const QDate& d) const {
    if (kind == Kind::Postgres)
        return QStringLiteral("CAST('%1' AS timestamp)").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    // Style 101 reads the month first, so 5 March 2024 must be written '3/5/2024'. Only the year
    // is padded, to four digits.
    return QStringLiteral("convert(datetime,'%1/%2/%3',101)")
        .arg(d.month())
        .arg(d.day())
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString Dialect::firstRowApply(const QString& function, const QString& column, const QString& alias) const {
    // The three names go in through one arg() call, which replaces the places in a single pass, so
    // a % inside a name is not taken for a further place.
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

QString Dialect::typedValue(const QString& value, ValueType type) const {
    // PostgreSQL gets the cast on real values as well as on nulls, because the type it settles for
    // a column of the VALUES list has to match the column it is compared with or assigned to.
    if (kind == Kind::Postgres) {
        switch (type) {
        case ValueType::Key:
            return QStringLiteral("CAST(%1 AS bigint)").arg(value);
        case ValueType::Number:
            return QStringLiteral("CAST(%1 AS numeric)").arg(value);
        case ValueType::Date:
            return QStringLiteral("CAST(%1 AS timestamp)").arg(value);
        }
    }
    // T-SQL types a column by its values; only a null needs saying what it is.
    if (value != QLatin1String("NULL")) return value;
    return type == ValueType::Date ? QStringLiteral("CAST(NULL AS datetime)")
                                   : QStringLiteral("CAST(NULL AS decimal(38,2))");
}

QString Dialect::updateFromValues(const QString& table, const QStringList& assignments, const QStringList& columns,
                                  const QStringList& rows, const QString& match) const {
    // The pieces are joined by concatenation and not by arg(), so a %1 inside a row's text stays
    // as it is. Each entry of `rows` must already carry its own parentheses, since only commas are
    // put between them.
    const QString values = QStringLiteral("(VALUES ") + rows.join(QLatin1Char(',')) + QStringLiteral(") AS v(") +
                           columns.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString set =
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments.join(QLatin1Char(','));
    // PostgreSQL joins the updated table to the FROM list by itself. Naming the table there again,
    // as T-SQL does, would add a second, unrelated copy of it.
    if (kind == Kind::Postgres) return set + QStringLiteral(" FROM ") + values + QStringLiteral(" WHERE ") + match;
    return set + QStringLiteral(" FROM ") + table + QStringLiteral(" JOIN ") + values + QStringLiteral(" ON ") + match;
}

Dialect::BackupCheck Dialect::backupCheck() const {
    if (kind == Kind::Postgres) {
        // The table of contents, then every data block read through to a script that goes
        // nowhere; "--" so that no path is ever taken for an option.
        const QString program = QStringLiteral("pg_restore");
        // The first entry of each list is the program and the rest are its arguments. "--" stands
        // last so that the path appended after it is read as a file name.
        return {QString(),
                {{program, QStringLiteral("--list"), QStringLiteral("--")},
                 {program, QStringLiteral("--file=-"), QStringLiteral("--")}}};
    }
    return {QStringLiteral("RESTORE VERIFYONLY FROM DISK = ? WITH CHECKSUM"), {}};
}

bool Dialect::backupInTransaction() const {
    return kind == Kind::Postgres;
}

QString Dialect::databaseSize() const {
    if (kind == Kind::Postgres) return QStringLiteral("SELECT pg_database_size(current_database())");
    // The pages in use, not the files' size: a log file grown large and mostly empty is no part of
    // the backup and must not refuse it.
    return QStringLiteral("SELECT CAST(SUM(CAST(FILEPROPERTY(name, 'SpaceUsed') AS bigint)) * 8192 AS bigint)"
                          " FROM sys.database_files");
}

QString Dialect::quotedName(const QString& name) const {
    if (kind == Kind::Postgres) {
        QString inner = name;
        return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    // replace() changes the string it is called on, so it works on a copy. Only the closing
    // bracket can end the identifier, so only it is doubled: a]b becomes [a]]b].
    QString inner = name;
    return QLatin1Char('[') + inner.replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

QString Dialect::databaseExists() const {
    if (kind == Kind::Postgres) return QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?");
    return QStringLiteral("SELECT count(*) FROM sys.databases WHERE name = ?");
}

QString Dialect::backupFileList() const {
    return kind == Kind::Postgres ? QString() : QStringLiteral("RESTORE FILELISTONLY FROM DISK = ?");
}

QString Dialect::defaultFileFolders() const {
    if (kind == Kind::Postgres) return QString();
    return QStringLiteral("SELECT CAST(SERVERPROPERTY('InstanceDefaultDataPath') AS nvarchar(260)),"
                          " CAST(SERVERPROPERTY('InstanceDefaultLogPath') AS nvarchar(260))");
}

QString Dialect::createDatabase(const QString& name) const {
    // template0 holds none of the objects a site may have added to template1, so the restore does
    // not meet objects that already exist.
    if (kind == Kind::Postgres) return QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(quotedName(name));
    return QString();
}

QString Dialect::restoreDatabase(int moves) const {
    if (kind == Kind::Postgres) return QStringLiteral("SELECT geriyukle(?, ?)");
    QStringList with;
    for (int i = 0; i < moves; ++i)
        with << QStringLiteral("MOVE ? TO ?");
    // CHECKSUM is added even when there are no moves, so WITH never stands without an option. Two
    // moves give "WITH MOVE ? TO ?, MOVE ? TO ?, CHECKSUM" and six parameters to bind in all.
    with << QStringLiteral("CHECKSUM");
    return QStringLiteral("RESTORE DATABASE ? FROM DISK = ? WITH ") + with.join(QStringLiteral(", "));
}

QString Dialect::checkDatabase() const {
    return kind == Kind::Postgres ? QString() : QStringLiteral("DBCC CHECKDB WITH NO_INFOMSGS");
}

QStringList Dialect::dropDatabase(const QString& name) const {
    // FORCE ends the sessions within the DROP itself, so PostgreSQL needs one statement. T-SQL
    // needs two in this order, as a DROP is refused while other sessions use the database.
    if (kind == Kind::Postgres)
        return {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedName(name))};
    // A database left restoring takes no ALTER; the DROP still goes.
    return {QStringLiteral("ALTER DATABASE %1 SET SINGLE_USER WITH ROLLBACK IMMEDIATE").arg(quotedName(name)),
            QStringLiteral("DROP DATABASE %1").arg(quotedName(name))};
}
