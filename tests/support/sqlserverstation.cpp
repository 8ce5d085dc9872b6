/*
 * Builds the tests' databases on a running SQL Server and hands them out behind the Station
 * interface. makeSqlServerStation parses the connection text; setUp then writes the settings files
 * under a temporary root, checks the server and makes each database from its schema scripts. The
 * files come first because statements go through Station::odbcRows, which logs in with what it
 * reads back from them. The parsed keywords are the one state kept beside the root folder. A step
 * that fails throws and ends the start.
 */
#include "tests/support/sqlserverstation.h"

#include "config/codepage.h"
#include "tests/support/tsqlcorpus.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

// Only the first = of a part splits it, so PWD=a=b gives PWD the value a=b. Of a repeated keyword
// the last one counts, since insert replaces the earlier value.
QHash<QString, QString> parseConnectionText(const QString& text) {
    QHash<QString, QString> out;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        QString value = part.mid(eq + 1).trimmed();
        if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
            value = value.mid(1, value.size() - 2);
        out.insert(part.left(eq).trimmed().toUpper(), value);
    }
    // Looks for the keyword alone: PWD= with nothing after it passes as an empty password.
    for (const char* key : {"DRIVER", "SERVER", "UID", "PWD"})
        if (!out.contains(QString::fromLatin1(key)))
            throw std::invalid_argument(std::string("the SQL Server connection text lacks ") + key +
                                        "= (DRIVER=...;SERVER=...;UID=...;PWD=...)");
    return out;
}

namespace {

// A closing bracket inside the name is doubled, or it would end the name early: a]b becomes
// [a]]b].
QString bracketed(const QString& name) {
    return QLatin1Char('[') + QString(name).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// N makes it a Unicode literal, so that letters outside the database's code page survive; O'Neil
// becomes N'O''Neil'.
QString literal(const QString& text) {
    return QStringLiteral("N'") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The destructor removes just the local folder. The databases stay on the server, and the next
// start recognises them by their marker table and replaces them.
class SqlServerStation final : public Station {
public:
    SqlServerStation(QString dir, QHash<QString, QString> keys) : Station(std::move(dir)), keys(std::move(keys)) {}
    ~SqlServerStation() override { QDir(root).removeRecursively(); }

    void setUp() {
        writeProductFiles();
        // Asked before a database is touched, so that another kind of server reached through the
        // same driver is turned down unchanged.
        const QString version = admin(QStringLiteral("SELECT @@VERSION"));
        if (!version.startsWith(QLatin1String("Microsoft SQL Server")))
            throw std::runtime_error("the server is not a SQL Server: " + version.left(80).toStdString());
        makeDatabase(QStringLiteral("tervansys"),
                     {QStringLiteral("tervansys_tables.sql"), QStringLiteral("tervansys.sql")});
        makeDatabase(QStringLiteral("pumpdata"), {QStringLiteral("pumpdata.sql")});
        run(QStringLiteral("tervansys"),
            QStringLiteral("INSERT INTO asistan (yol) VALUES (%1)").arg(literal(backups())));
    }

    QProcessEnvironment environment() const override { return QProcessEnvironment::systemEnvironment(); }
    void addCompany(const QString& nameYear) override {
        makeDatabase(nameYear, {QStringLiteral("company_tables.sql"), QStringLiteral("company.sql")});
    }
    QString psql(const QString& database, const QString& sql) const override { return odbcRows(database, sql); }
    void stop() override { throw std::runtime_error("a SQL Server of the lane cannot be stopped by the tests"); }
    void start() override { throw std::runtime_error("a SQL Server of the lane cannot be started by the tests"); }

private:
    QString server() const {
        const QString port = keys.value(QStringLiteral("PORT"));
        return port.isEmpty() ? keys.value(QStringLiteral("SERVER"))
                              : keys.value(QStringLiteral("SERVER")) + QLatin1Char(',') + port;
    }
    QString backups() const {
        const QString given = qEnvironmentVariable("RURADIZ_SQLSERVER_BACKUPS");
        return given.isEmpty() ? root + QStringLiteral("/yedek/") : given;
    }

    void writeProductFiles() const {
        QDir(root).mkpath(QStringLiteral("TervanSQL/Database"));
        QDir(root).mkpath(QStringLiteral("TervanVizedar"));
        QDir(root).mkpath(QStringLiteral("yedek"));
        // The settings files carry the password as upper-case hex of its Windows-1254 bytes: a1 is
        // written as 6131.
        const QString hex = QString::fromLatin1(toWindows1254(keys.value(QStringLiteral("PWD"))).toHex().toUpper());
        auto write = [](const QString& path, const QString& text) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("cannot write " + path.toStdString());
            // The rights are narrowed before the text goes in, because both ini files carry the
            // login.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            f.write(text.toUtf8());
        };
        write(root + QStringLiteral("/TervanSQL/giris.ini"),
              QStringLiteral("[cs]\r\nserver=%1\r\nuser=%2\r\npassword=%3\r\n")
                  .arg(server(), keys.value(QStringLiteral("UID")), hex));
        write(root + QStringLiteral("/TervanSQL/Database/tervansys.mdf"), QString());
        // Keywords beyond the four (TDS_Version, Encrypt, ...) reach every connection.
        QStringList extra;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            if (!QStringList{"DRIVER", "SERVER", "PORT", "UID", "PWD", "DATABASE"}.contains(it.key()))
                extra << it.key() + QLatin1Char('=') + it.value();
        // A QHash has no fixed order; sorting gives the same line for the same keywords, such as
        // ENCRYPT=yes;TDS_VERSION=7.4.
        extra.sort();
        // FreeTDS takes the port apart; the Windows drivers read SERVER=host,port.
        const bool split = keys.value(QStringLiteral("DRIVER")).contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive);
        write(root + QStringLiteral("/TervanVizedar/ruradiz.ini"),
              QStringLiteral("[odbc]\ndriver=%1\nsplit_port=%2\nextra=%3\n[pump]\nuser=%4\npassword=%5\n")
                  .arg(keys.value(QStringLiteral("DRIVER")), split ? QStringLiteral("1") : QStringLiteral("0"),
                       extra.join(QLatin1Char(';')), keys.value(QStringLiteral("UID")), hex));
    }

    // A statement on master through the program's own connection path.
    QString admin(const QString& sql) const { return odbcRows(QStringLiteral("master"), sql); }
    void run(const QString& database, const QString& sql) const { odbcRows(database, sql); }

    void makeDatabase(const QString& name, const QStringList& scripts) const {
        const QString exists =
            admin(QStringLiteral("SELECT COUNT(*) FROM sys.databases WHERE name = %1").arg(literal(name)));
        if (exists != QLatin1String("0")) {
            const QString ours =
                odbcRows(name, QStringLiteral("SELECT COUNT(*) FROM sys.tables WHERE name = 'ruradiz_test_lane'"));
            if (ours == QLatin1String("0"))
                throw std::runtime_error("the server holds a database " + name.toStdString() +
                                         " that the test lane did not make: refusing to replace it");
            // Ends the other sessions on the database and rolls back their work; DROP DATABASE
            // fails while someone is still connected.
            admin(QStringLiteral("ALTER DATABASE %1 SET SINGLE_USER WITH ROLLBACK IMMEDIATE").arg(bracketed(name)));
            admin(QStringLiteral("DROP DATABASE %1").arg(bracketed(name)));
        }
        admin(QStringLiteral("CREATE DATABASE %1 COLLATE Turkish_CI_AS").arg(bracketed(name)));
        // The marker goes in ahead of the scripts: should one of them fail, the next start still
        // knows the half-made database as the lane's own and can drop it.
        run(name, QStringLiteral("CREATE TABLE dbo.ruradiz_test_lane (made datetime NOT NULL DEFAULT GETDATE())"));
        for (const QString& file : scripts) {
            QFile f(QStringLiteral(RURADIZ_SOURCE_DIR "/vcxler/schema/mssql/") + file);
            if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.toStdString());
            // GO is a separator for client tools and no T-SQL, so the batches go one at a time.
            // Each asks for a connection of its own and cannot count on session settings or
            // temporary tables of the one before.
            for (const QString& batch : splitAtGo(QString::fromUtf8(f.readAll())))
                run(name, batch);
        }
    }

    QHash<QString, QString> keys;
};

} // namespace

std::unique_ptr<Station> makeSqlServerStation(const QString& connectionText) {
    auto keys = parseConnectionText(connectionText);
    const QString dir =
        QDir::tempPath() + QStringLiteral("/ruradiz-sqlserver-") + QUuid::createUuid().toString(QUuid::Id128);
    // Copied for the error text, since the keywords are moved into the station on the next line.
    const QString server = keys.value(QStringLiteral("SERVER"));
    auto s = std::make_unique<SqlServerStation>(dir, std::move(keys));
    try {
        // When this throws, the station is destroyed on the way out and its folder goes with it.
        // Errors from parseConnectionText above pass through without this wrapping.
        s->setUp();
    } catch (const std::exception& e) {
        throw std::runtime_error("the SQL Server of RURADIZ_SQLSERVER (" + server.toStdString() +
                                 ") cannot be used: " + e.what());
    }
    return s;
}
