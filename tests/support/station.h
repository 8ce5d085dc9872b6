#pragma once

#include "config/credentials.h"
#include "config/installsettings.h"
#include "vcxler/connection.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

// A real PostgreSQL test station made by scripts/station in a temporary folder, one per test
// executable, stopped when the executable ends. Its environment (PG*, ODBC*) is applied to the process.
// With RURADIZ_STATION set (the Windows tests under wine) the station is the one the harness started
// in that folder, its ODBC settings already in the environment: it is used as it is, and what needs
// the station script (new companies, a server restart) is not available.
class Station {
public:
    // Starts the shared station on first use; a test that needs it fails when it cannot start.
    static Station& shared();
    ~Station();

    const QString& dir() const { return root; }
    Credentials credentials() const;
    InstallSettings install() const;

    // The process environment with the station's PG* variables, for psql, pg_restore and the like.
    QProcessEnvironment environment() const;

    // Adds a company database (e.g. "ABC_2026").
    void addCompany(const QString& nameYear);
    // Whether the harness gave the station (see above).
    static bool provided();

    // Runs SQL through psql on one database; returns psql's output, throws on failure. A provided
    // station runs it through ODBC and prints the rows as psql -A -t would.
    QString psql(const QString& database, const QString& sql) const;
    // A connection through the program's own path (OLE DB text translated to ODBC).
    std::unique_ptr<Connection> connect(const QString& database) const;

    // Stops the server (fast shutdown, as a restart does) and starts it again on the same port.
    void stop();
    void start();

    // Runs scripts/station with arguments; returns its exit code, output in `out`.
    static int script(const QStringList& args, QString* out = nullptr);

private:
    explicit Station(QString dir);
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
