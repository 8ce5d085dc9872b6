#include "jobs/backup/yedekle.h"

#include "jobs/assistant.h"
#include "jobs/backup/verify.h"
#include "jobs/backup/zip.h"
#include "jobs/history/runnote.h"
#include "jobs/onlineflag.h"
#include "platform/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <vector>

QString backupFilePath(const QString& folder, const QString& database, const QDate& day) {
    return folder + database + QStringLiteral("_%1_%2_%3.bak").arg(day.year()).arg(day.month()).arg(day.day());
}

QString unsafeDatabaseName(const QString& database) {
    if (database.isEmpty()) return QStringLiteral("boş ad");
    for (const QChar c : database)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("denetim karakteri");
    if (database.contains(QLatin1Char('/')) || database.contains(QLatin1Char('\\')))
        return QStringLiteral("klasör ayıracı");
    if (database.contains(QLatin1Char(':'))) return QStringLiteral("sürücü adı");
    if (database.contains(QStringLiteral(".."))) return QStringLiteral("'..'");
    return QString();
}

QString unusableBackupFolder(const QString& folder) {
    // The folder the files land in once the name is glued on.
    const QFileInfo probe(folder + QStringLiteral("x"));
    if (folder.isEmpty() || !probe.isAbsolute()) return QStringLiteral("yedekleme klasörü tam bir yol değil");
    const QString dir = probe.path();
    const QFileInfo d(dir);
    if (!d.exists()) return dir + QStringLiteral(": klasör yok");
    if (!d.isDir()) return dir + QStringLiteral(": bir klasör değil");
    // Only writing tells: the administrator passes every permission test, not a read-only mount.
    QTemporaryFile f(dir + QStringLiteral("/.ruradiz-probe-XXXXXX"));
    if (!f.open()) return dir + QStringLiteral(": klasöre yazılamıyor (") + f.errorString() + QStringLiteral(")");
    return QString();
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
    LocalSet& list = a.tables.firmalar->rows();
    for (list.first(); !list.eof(); list.next()) {
        const QString firma = list.text(QStringLiteral("firma"));
        if (!list.logical(QStringLiteral("yedek")) || firma == QLatin1String("Tervan")) continue;
        out.push_back({firma, companyDatabase(firma, list.integer(QStringLiteral("tarih")))});
    }
    return out;
}

// A name fit for a line: control characters shown as '?'.
QString shown(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) c = QLatin1Char('?');
    return out;
}

QString line(const QString& date, const QString& text) {
    return QStringLiteral("[") + date + QStringLiteral(" ] ") + text;
}

// The procedure call; the server's error when the statement did not complete.
Result<> callBackupProcedure(Connection& c, const QString& path, const QString& database) {
    QSqlQuery q(c.db());
    if (!q.prepare(QStringLiteral("{call yedekle(?, ?)}"))) return failed(toDbError(q.lastError()).message);
    q.addBindValue(path);
    q.addBindValue(database);
    if (!q.exec()) return failed(toDbError(q.lastError()).message);
    return {};
}

// Whether `backups` already lists the file, by the table as re-read now.
bool listed(Assistant& a, const QString& path) {
    a.tables.backups->reread();
    LocalSet& list = a.tables.backups->rows();
    for (list.first(); !list.eof(); list.next())
        if (list.text(QStringLiteral("dosya")) == path) return true;
    return false;
}

// The server's error when the row was not written.
Result<> addBackupRow(Assistant& a, const QDate& day, const QString& path, const QString& database) {
    LocalSet& list = a.tables.backups->rows();
    list.append();
    list.setValue(QStringLiteral("tarih"), QDateTime(day, QTime(0, 0)));
    list.setValue(QStringLiteral("dosya"), path);
    list.setValue(QStringLiteral("db"), database);
    list.setValue(QStringLiteral("device"), QString());
    if (a.tables.backups->send(Adapter::Scope::Current, true)) return {};
    return failed(a.tables.backups->sendError().isEmpty() ? QStringLiteral("backups satırı yazılamadı.")
                                                          : a.tables.backups->sendError());
}

// One company's backup, its lines written. A failure of the company goes on with the next one
// (Then::GoOn) or ends the run (Then::EndRun: its flag could not be set back). Throws DbError for
// an error that ends the run at once (the connection does not open, a table cannot be re-read).
Result<> backUpCompany(Assistant& a, const QString& folder, const Company& company) {
    // One date per company: the file name, its line and its row agree across midnight.
    const QDate day = a.clock.now().date();
    const QString date = day.toString(QStringLiteral("dd/MM/yyyy"));
    const QString notBackedUp = company.database + QStringLiteral(" yedeklenemedi: ");

    if (const QString why = unsafeDatabaseName(company.database); !why.isEmpty()) {
        a.addLine(line(date, shown(notBackedUp) + QStringLiteral("veritabanı adı kullanılamaz (") + why +
                                 QStringLiteral(").")));
        return failed(notBackedUp);
    }
    const QString path = backupFilePath(folder, company.database, day);
    const QString dir = QFileInfo(path).path();
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile())) {
        a.addLine(line(date, notBackedUp + path + QStringLiteral(" bir dosya değil (bağlantı ya da klasör).")));
        return failed(notBackedUp);
    }

    // The server writes a fresh name; only a finished backup replaces the day's file.
    const QString temporary = temporaryPath(dir, QStringLiteral("yedek")) + QStringLiteral(".bak");

    // online is false only around this company's call, and set back however the call ends.
    bool cleared = false;
    bool ok = true;
    try {
        cleared = clearOnline(a, a.tables, company.database);
    } catch (const DbError& e) {
        // The backup still goes ahead, with the database left online.
        a.addLine(line(date, company.database + QStringLiteral(" çevrimiçi bayrağı kapatılamadı: ") + e.message));
        ok = false;
    }
    OnlineFlagGuard setBack(a, a.tables, company.database, cleared);

    QString error;
    {
        std::unique_ptr<Connection> connection;
        try {
            connection = a.openOdbc(QStringLiteral("tervansys"));
        } catch (const DbError& e) {
            throw DbError(e.number, notBackedUp + e.message);
        }
        if (const Result<> called = callBackupProcedure(*connection, temporary, company.database); !called)
            error = called.error().text;
    }
    // A flag that cannot be set back ends the run once this company's files are done; its record
    // stays, so the next run sets it back first.
    bool endRun = false;
    if (const Result<> restored = setBack.restore(); !restored) {
        a.addLine(line(date, company.database + QStringLiteral(" çevrimiçi bayrağı geri alınamadı: ") +
                                 restored.error().text));
        endRun = restored.error().then == Failure::Then::EndRun;
    }
    const auto companyFailed = [&] {
        return failed(notBackedUp, endRun ? Failure::Then::EndRun : Failure::Then::GoOn);
    };

    if (error.isEmpty()) {
        const QFileInfo written(temporary);
        if (written.isSymLink() || !written.isFile())
            error = temporary + QStringLiteral(": sunucu yedek dosyasını yazmadı");
        else if (const Result<> replaced = replaceFile(temporary, path); !replaced)
            error = replaced.error().text;
    }
    if (!error.isEmpty()) {
        QFile::remove(temporary);
        a.addLine(line(date, notBackedUp + error));
        return companyFailed();
    }

    a.addLine(line(date, company.firma + QStringLiteral(" veritabanı yedeklendi.")));
    QString zipError;
    const bool zipped = zip(a, path, &zipError);
    ok = ok && zipped && !endRun;
    if (!zipped) a.addLine(line(date, company.database + QStringLiteral(" yedeği arşivlenemedi: ") + zipError));

    // A written archive is read back and the backup checked by the server; the file is kept
    // either way, since it may still be the best there is.
    std::optional<bool> verified;
    if (zipped && a.install.verifyBackups) {
        const QString why = verifyArchivedBackup(a, path);
        verified = why.isEmpty();
        a.addLine(line(date, *verified ? company.firma + QStringLiteral(" yedeği doğrulandı.")
                                       : company.database + QStringLiteral(" yedeği doğrulanamadı: ") + why));
        ok = ok && *verified;
    }

    // The history is the table's: a file not listed yet gets its row, whatever lay in the folder.
    if (!listed(a, path)) {
        if (const Result<> row = addBackupRow(a, day, path, company.database); !row) {
            a.addLine(line(date, company.database + QStringLiteral(" yedek kaydı yazılamadı: ") + row.error().text));
            ok = false;
        }
    }
    noteVerified(a, path, verified);
    if (!ok) return companyFailed();
    return {};
}
} // namespace

bool yedekle(Assistant& a) {
    a.tipp = QStringLiteral("Yedekleme");
    a.Timer1().stop();
    const auto restart = qScopeGuard([&a] { a.Timer1().start(); });

    if (!a.tables.vizedar || !a.tables.firmalar || !a.tables.backups)
        throw DbError(0, QStringLiteral("Sistem tabloları açık değil."));

    if (a.backup.yedeksaati == a.hhmm()) {
        noteNoRun(); // the minute's run is over: this is no run of its own
        return true;
    }

    // A flag left false by a run that died comes back before this run clears any.
    recoverOnlineFlags(a, a.tables);

    LocalSet& settings = a.tables.vizedar->rows();
    settings.first();
    // Like the fixed paths: drive C: under the root; an empty or relative folder is refused below.
    const QString folder =
        a.paths.settingFolder(settings.hasCurrent() ? settings.text(QStringLiteral("yol")) : QString());
    const std::vector<Company> companies = companiesToBackUp(a);
    if (companies.empty()) {
        a.backup.yedeksaati = a.hhmm();
        return true;
    }
    if (const QString why = unusableBackupFolder(folder); !why.isEmpty()) {
        a.addLine(line(a.today(), QStringLiteral("Yedekleme yapılamadı: ") + why + QStringLiteral(".")));
        a.backup.yedeksaati = a.hhmm();
        return false;
    }
    // What a killed run left, even when this run archives nothing.
    const QString dir = QFileInfo(folder + QStringLiteral("x")).path();
    removeDeadTemporaries(dir, QStringLiteral("yedek"));
    removeDeadTemporaries(dir, QStringLiteral("zip"));

    bool allDone = true;
    for (const Company& company : companies) {
        const Result<> done = backUpCompany(a, folder, company);
        if (!done && done.error().then == Failure::Then::EndRun) return false;
        if (!done) allDone = false;
    }
    a.backup.yedeksaati = a.hhmm();
    return allDone;
}
