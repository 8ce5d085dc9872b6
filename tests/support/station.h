#pragma once

#include "config/credentials.h"
#include "config/installsettings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

// The database server of the tests, one per test executable. By default a real PostgreSQL test
// station made by scripts/station in a temporary folder, stopped when the executable ends; its
// environment (PG*, ODBC*) is applied to the process. With RURADIZ_STATION set (the Windows tests
// under wine) the station is the one the harness started in that folder, its ODBC settings already
// in the environment: it is used as it is, and what needs the station script (new companies, a
// server restart) is not available. With RURADIZ_SQLSERVER set to an ODBC connection text
// (DRIVER=...;SERVER=...;UID=...;PWD=...) the server is that SQL Server, on which the product's
// databases are made from vcxler/schema/mssql (see sqlserverstation.h).
class Connection;

class Station {
public:
    // Starts the shared server on first use; a test that needs it fails when it cannot start.
    static Station& shared();
    virtual ~Station() = default;

    const QString& dir() const { return root; }
    Credentials credentials() const;
    InstallSettings install() const;

    // The process environment with the station's PG* variables, for psql, pg_restore and the like.
    virtual QProcessEnvironment environment() const = 0;

    // Adds a company database (e.g. "ABC_2026").
    virtual void addCompany(const QString& nameYear) = 0;
    // Whether the harness gave the station (see above).
    static bool provided();
    // Whether the tests run against a SQL Server (RURADIZ_SQLSERVER).
    static bool sqlServer();

    // Runs SQL on one database; returns its rows as psql -A -t prints them, throws on failure.
    // The PostgreSQL station runs it through psql, the others through ODBC.
    virtual QString psql(const QString& database, const QString& sql) const = 0;
    // A connection through the program's own path (OLE DB text translated to ODBC).
    std::unique_ptr<Connection> connect(const QString& database) const;

    // Stops the server (fast shutdown, as a restart does) and starts it again on the same port.
    virtual void stop() = 0;
    virtual void start() = 0;

    // Runs scripts/station with arguments; returns its exit code, output in `out`.
    static int script(const QStringList& args, QString* out = nullptr);

protected:
    explicit Station(QString dir) : root(std::move(dir)) {}
    // The rows of a statement run through the program's own connection, as psql -A -t prints them.
    QString odbcRows(const QString& database, const QString& sql) const;
    QString root;
};

// A fresh, empty temporary folder removed at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const QString& path() const { return dirPath; }
    QString file(const QString& name) const { return dirPath + QLatin1Char('/') + name; }

private:
    QString dirPath;
};
