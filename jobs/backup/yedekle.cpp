#include "jobs/backup/yedekle.h"

#include "jobs/assistant.h"
#include "jobs/backup/zip.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <vector>

QString backupFilePath(const QString& folder, const QString& database, const QDate& day) {
    return folder + database + QStringLiteral("_%1_%2_%3.bak").arg(day.year()).arg(day.month()).arg(day.day());
}

namespace {
struct Company {
    QString firma;
    QString database;
};

// The companies to back up, taken from the company list as it was last read. Taken up front so a
// re-read of the list by another timer during a message box cannot disturb the walk.
std::vector<Company> companiesToBackUp(Assistant& a) {
    std::vector<Company> out;
    LocalSet& list = a.firmalar->rows();
    for (list.first(); !list.eof(); list.next()) {
        const QString firma = list.text(QStringLiteral("firma"));
        if (!list.logical(QStringLiteral("yedek")) || firma == QLatin1String("Tervan"))
            continue;
        out.push_back({firma, companyDatabase(firma, list.integer(QStringLiteral("tarih")))});
    }
    return out;
}

// Sets `online` of the settings row when it names `database` and holds the other value; true when
// it changed it.
bool setOnline(Assistant& a, const QString& database, bool online) {
    LocalSet& settings = a.vizedar->rows();
    settings.first();
    if (!settings.hasCurrent() || settings.text(QStringLiteral("firma")) != database ||
        settings.logical(QStringLiteral("online")) == online)
        return false;
    settings.setValue(QStringLiteral("online"), QVariant(online));
    a.vizedar->send(Adapter::Scope::Current, true);
    return true;
}

// The procedure call; false when the server ended the statement with an error.
bool callBackupProcedure(Connection& c, const QString& path, const QString& database) {
    QSqlQuery q(c.db());
    if (!q.prepare(QStringLiteral("{call yedekle(?, ?)}")))
        return false;
    q.addBindValue(path);
    q.addBindValue(database);
    return q.exec();
}

void addBackupRow(Assistant& a, const QString& path, const QString& database) {
    LocalSet& list = a.backups->rows();
    list.append();
    list.setValue(QStringLiteral("tarih"), QDateTime(a.clock.now().date(), QTime(0, 0)));
    list.setValue(QStringLiteral("dosya"), path);
    list.setValue(QStringLiteral("db"), database);
    a.backups->send(Adapter::Scope::Current, true);
}
} // namespace

bool yedekle(Assistant& a) {
    a.tipp = QStringLiteral("Yedekleme");
    a.Timer1.stop();
    struct Restart {
        QTimer& timer;
        ~Restart() { timer.start(); }
    } restart{a.Timer1};

    if (!a.vizedar || !a.firmalar || !a.backups)
        throw DbError(0, QStringLiteral("Sistem tabloları açık değil."));
    LocalSet& settings = a.vizedar->rows();
    settings.first();
    const QString folder = settings.text(QStringLiteral("yol"));

    if (a.yedeksaati == a.hhmm())
        return true;

    for (const Company& company : companiesToBackUp(a)) {
        // online is false only around this company's call; put back however the call ends.
        const bool cleared = setOnline(a, company.database, false);
        struct Restore {
            Assistant& a;
            const QString& database;
            bool armed;
            ~Restore() {
                if (!armed)
                    return;
                try {
                    setOnline(a, database, true);
                } catch (const DbError&) {
                    // The run's own error is the one to report.
                }
            }
        } restore{a, company.database, cleared};

        const QString path = backupFilePath(folder, company.database, a.clock.now().date());
        const bool existed = QFileInfo::exists(path);
        bool ok = false;
        {
            auto connection = a.openOdbc(QStringLiteral("tervansys"));
            ok = callBackupProcedure(*connection, path, company.database);
            if (restore.armed) {
                restore.armed = false;
                setOnline(a, company.database, true);
            }
        }
        if (ok) {
            a.addLine(QStringLiteral("[") + a.today() + QStringLiteral(" ] ") + company.firma +
                      QStringLiteral(" veritabanı yedeklendi."));
            zip(a, path);
            // A row names a backup file that exists; only a new file of the day gets one.
            if (!existed)
                addBackupRow(a, path, company.database);
        }
    }
    a.yedeksaati = a.hhmm();
    return true;
}
