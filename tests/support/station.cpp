/*
 * Picks, starts and talks to the database server that the tests of one process share. shared()
 * chooses between a SQL Server, a station given from outside and one that scripts/station brings
 * up, in that order, and the choice holds until the process ends. SQL goes either through the psql
 * tool, which gets its settings from pgEnvironment, or through odbcRows and the program's own
 * connection, with the settings files under root. Both ways hand back rows in the same form of
 * text.
 */
#include "tests/support/station.h"

#include "config/connectiontext.h"
#include "tests/support/sqlserverstation.h"
#include "vcxler/connection.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdlib>
#include <stdexcept>

// Waits up to five minutes. Standard output and errors arrive in one text; a script ended by a
// signal counts as -1.
int Station::script(const QStringList& args, QString* out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(RURADIZ_SOURCE_DIR "/scripts/station")} + args);
    p.waitForFinished(300000);
    const QString text = QString::fromUtf8(p.readAll());
    if (out) *out = text;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// ODBC* go into the process, for the program's own connections. PG* only reach the tools started
// here: the client library would otherwise fill an empty server or login from them.
static QProcessEnvironment pgEnvironment;

// Bash itself reads station.env: set -a exports what it assigns, and env -0 ends each pair with a
// zero byte, so that values with line breaks stay whole. The folder comes in as $1, with x filling
// $0, so its characters are not read as shell code.
static void applyEnvironment(const QString& dir) {
    QProcess p;
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("set -a; source \"$1/station.env\"; env -0"),
                                     QStringLiteral("x"), dir});
    p.waitForFinished(30000);
    for (const QByteArray& pair : p.readAllStandardOutput().split('\0')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0) continue;
        const QByteArray key = pair.left(eq);
        if (key.startsWith("ODBC") || key.startsWith("STATION")) qputenv(key.constData(), pair.mid(eq + 1));
        if (key.startsWith("PG")) pgEnvironment.insert(QString::fromUtf8(key), QString::fromUtf8(pair.mid(eq + 1)));
    }
}

namespace {
// The PostgreSQL station of scripts/station, or the one the harness gave.
class PgStation final : public Station {
public:
    explicit PgStation(QString dir) : Station(std::move(dir)) {}
    ~PgStation() override;
    QProcessEnvironment environment() const override;
    void addCompany(const QString& nameYear) override;
    QString psql(const QString& database, const QString& sql) const override;
    void stop() override;
    void start() override;
};
} // namespace

bool Station::sqlServer() {
    return !qEnvironmentVariableIsEmpty("RURADIZ_SQLSERVER");
}

bool Station::provided() {
    return !qEnvironmentVariableIsEmpty("RURADIZ_STATION");
}

// The static is built once, on the first call. If building throws it stays unset, so the next test
// to call this tries again.
Station& Station::shared() {
    static std::unique_ptr<Station> station = []() -> std::unique_ptr<Station> {
        if (sqlServer()) return makeSqlServerStation(qEnvironmentVariable("RURADIZ_SQLSERVER"));
        if (provided()) return std::make_unique<PgStation>(qEnvironmentVariable("RURADIZ_STATION"));
        // The process id keeps test executables that run side by side apart; a folder left under
        // the same id is cleared first.
        const QString dir =
            QDir::tempPath() + QStringLiteral("/ruradiz-station-%1").arg(QCoreApplication::applicationPid());
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QString out;
        if (script({QStringLiteral("up"), dir}, &out) != 0)
            throw std::runtime_error("scripts/station up failed:\n" + out.toStdString());
        // Has to come before the first connection, which finds its ODBC settings in the
        // environment of this process.
        applyEnvironment(dir);
        return std::make_unique<PgStation>(dir);
    }();
    return *station;
}

// A provided station belongs to whoever started it, so neither the server nor its folder is
// touched.
PgStation::~PgStation() {
    if (provided()) return;
    script({QStringLiteral("down"), root});
    QDir(root).removeRecursively();
}

QProcessEnvironment PgStation::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(pgEnvironment);
    return env;
}

Credentials Station::credentials() const {
    return readCredentials(root + QStringLiteral("/TervanSQL/giris.ini")).credentials;
}

InstallSettings Station::install() const {
    return InstallSettings::load(root + QStringLiteral("/TervanVizedar/ruradiz.ini"));
}

void PgStation::addCompany(const QString& nameYear) {
    // Tests run twice in one process find it made already.
    if (psql(QStringLiteral("postgres"),
             QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = '%1'")
                 .arg(QString(nameYear).replace(QLatin1Char('\''), QStringLiteral("''")))) != QLatin1String("0"))
        return;
    if (provided()) {
        // What the station script does, through ODBC.
        const QString quoted =
            QLatin1Char('"') + QString(nameYear).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoted));
        // Sent apart from the DROP: PostgreSQL refuses both inside a transaction block, which is
        // what several statements in one text would run in.
        psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(quoted));
        QFile schema(QStringLiteral(RURADIZ_SOURCE_DIR "/vcxler/schema/postgres/company.sql"));
        if (!schema.open(QIODevice::ReadOnly)) throw std::runtime_error("company.sql cannot be read");
        psql(nameYear, QString::fromUtf8(schema.readAll()));
        return;
    }
    QString out;
    if (script({QStringLiteral("company"), root, nameYear}, &out) != 0)
        throw std::runtime_error("scripts/station company failed:\n" + out.toStdString());
}

// The folder is left in place for start(), which asks the script for start instead of up.
void PgStation::stop() {
    if (provided()) throw std::runtime_error("a provided station cannot be stopped");
    QString out;
    if (script({QStringLiteral("down"), root}, &out) != 0)
        throw std::runtime_error("scripts/station down failed:\n" + out.toStdString());
}

void PgStation::start() {
    if (provided()) throw std::runtime_error("a provided station cannot be started");
    QString out;
    if (script({QStringLiteral("start"), root}, &out) != 0)
        throw std::runtime_error("scripts/station start failed:\n" + out.toStdString());
}

// psql -A -t's text of a value: NULL empty, booleans t/f, times as PostgreSQL prints them.
static QString psqlText(const QVariant& v) {
    // Tested before the type, since a null still has one: a null boolean would otherwise come out
    // as f.
    if (v.isNull()) return QString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("t") : QStringLiteral("f");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

// Rows (1, NULL) and (2, true) come back as 1| and 2|t on two lines. A statement without a result
// gives an empty text, as does a single NULL.
QString Station::odbcRows(const QString& database, const QString& sql) const {
    // Declared ahead of the query, so that the connection outlives it.
    const auto c = connect(database);
    QSqlQuery q(c->db());
    if (!q.exec(sql)) throw std::runtime_error("SQL failed: " + q.lastError().text().toStdString());
    QStringList rows;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols << psqlText(q.value(i));
        rows << cols.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n')).trimmed();
}

QString PgStation::psql(const QString& database, const QString& sql) const {
    if (provided()) return odbcRows(database, sql);
    QProcess p;
    p.setProcessEnvironment(environment());
    // Notices go to standard error and must not mix with the rows; that text is used only for the
    // exception.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                                     QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                     QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
    p.waitForFinished(120000);
    if (p.exitCode() != 0) throw std::runtime_error("psql failed: " + p.readAllStandardError().toStdString());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

std::unique_ptr<Connection> Station::connect(const QString& database) const {
    const Credentials c = credentials();
    return Connection::open(odbcForDriver(c, database, install()), c.pas);
}

TempDir::TempDir() {
    QTemporaryDir t(QDir::tempPath() + QStringLiteral("/ruradiz-XXXXXX"));
    // QTemporaryDir serves just to create a folder with a unique name. With auto-remove on, the
    // folder would be gone as soon as the constructor returned; the destructor below takes over.
    t.setAutoRemove(false);
    dirPath = t.path();
}

TempDir::~TempDir() {
    QDir(dirPath).removeRecursively();
}
