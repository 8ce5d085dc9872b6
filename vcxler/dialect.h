#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The few expressions that differ between the servers; chosen from the connected server.
class Dialect {
public:
    enum class Kind { MSSql, Postgres };

    explicit Dialect(Kind kind = Kind::MSSql) : kind(kind) {}
    static Dialect of(const QSqlDatabase& db);

    // Midnight of a date: CONVERT(DATETIME,'yyyy-mm-dd 00:00:00',102) in T-SQL.
    QString midnight(const QDate& d) const;
    // A day as convert(datetime,'M/D/YYYY',101) in T-SQL.
    QString usDate(const QDate& d) const;
    // Joins the first row of a table function called with a column of each row, as `alias`:
    // CROSS APPLY (SELECT TOP 1 * FROM f(col)) alias in T-SQL.
    QString firstRowApply(const QString& function, const QString& column, const QString& alias) const;
    // Makes a refused statement end its transaction, so a group of statements applies whole or
    // not at all: SET XACT_ABORT ON in T-SQL; empty where the server already does so.
    QString abortOnError() const;
    // A query whose one value is above 0 while the transaction is still open: SELECT @@TRANCOUNT
    // in T-SQL, where a rolled-back transaction leaves 0; PostgreSQL refuses any query in an
    // aborted one.
    QString transactionOpen() const;

    // What a column of a table value constructor carries.
    enum class ValueType { Key, Number, Date };
    // A value of the first row of a table value constructor, typed where the server would guess:
    // PostgreSQL takes a column of literals and nulls as text unless told.
    QString typedValue(const QString& value, ValueType type) const;
    // An update of `table` joined to a table value constructor `v(columns)` on `match`:
    //   T-SQL      UPDATE t SET ... FROM t JOIN (VALUES ...) AS v(...) ON ...
    //   PostgreSQL UPDATE t SET ... FROM (VALUES ...) AS v(...) WHERE ...
    QString updateFromValues(const QString& table, const QStringList& assignments, const QStringList& columns,
                             const QStringList& rows, const QString& match) const;

    // How the server checks a backup file it wrote, reading it whole: a statement taking the
    // file's path as its one bound parameter (RESTORE VERIFYONLY ... WITH CHECKSUM in T-SQL), or
    // programs run beside the server, each given its arguments with the path appended last.
    struct BackupCheck {
        QString statement;
        QList<QStringList> programs;
    };
    BackupCheck backupCheck() const;
    // Whether the backup procedure is called inside a transaction: on PostgreSQL a procedure
    // answers with further results only through cursors, and a cursor lives only inside one;
    // T-SQL's BACKUP refuses to run inside one.
    bool backupInTransaction() const;

    // The size in bytes of the database the connection is on, as the server reports it: the pages
    // its files use (sys.database_files) in T-SQL, pg_database_size on PostgreSQL.
    QString databaseSize() const;

    // A database name as an identifier of a statement: "name" on PostgreSQL, [name] in T-SQL, the
    // quote characters inside doubled, so no name can end the identifier.
    QString quotedName(const QString& name) const;
    // How many databases of that name there are: one bound parameter, the name.
    QString databaseExists() const;
    // The files a backup file holds (RESTORE FILELISTONLY FROM DISK = ? in T-SQL: its columns
    // LogicalName and Type), so the restore can place each anew; empty where the server places
    // them itself.
    QString backupFileList() const;
    // The folders new data and log files go in (one row: data, log); empty where not needed.
    QString defaultFileFolders() const;
    // Makes the empty database a restore fills; empty where the restore makes it (T-SQL).
    QString createDatabase(const QString& name) const;
    // Restores a backup file into a new database. Bound parameters: the database, the file, and
    // in T-SQL each of the `moves` files as its logical name and its new path
    // (RESTORE DATABASE ? FROM DISK = ? WITH MOVE ? TO ?, ...); on PostgreSQL the station's
    // server-side geriyukle(database, path), a pg_restore as yedekle is a pg_dump.
    QString restoreDatabase(int moves) const;
    // The server's own check of the database the connection is on (DBCC CHECKDB WITH NO_INFOMSGS);
    // empty where the restore has read everything already.
    QString checkDatabase() const;
    // Drops the database, ending its sessions first; each statement is tried, the last one tells.
    QStringList dropDatabase(const QString& name) const;

    Kind kind;
};
