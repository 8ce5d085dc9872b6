#include "jobs/backup/yedekle.h"

#include "base/executor.h"
#include "config/codepage.h"
#include "config/connectiontext.h"
#include "jobs/backup/backupstate.h"
#include "jobs/backup/offsite.h"
#include "jobs/backup/restore.h"
#include "jobs/backup/retire.h"
#include "jobs/backup/space.h"
#include "jobs/backup/statements.h"
#include "jobs/backup/verify.h"
#include "jobs/backup/zip.h"
#include "jobs/jobcontext.h"
#include "jobs/onlineflag.h"
#include "platform/tempfiles.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"
#include "vcxler/failure.h"
#include "vcxler/quitcancel.h"
#include "vcxler/serverquery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QTemporaryFile>
#include <atomic>
#include <vector>

QString backupFilePath(const QString& folder, const QString& database, const QDate& day) {
    return folder + database + QStringLiteral("_%1_%2_%3.bak").arg(day.year()).arg(day.month()).arg(day.day());
}

Result<> usableDatabaseName(const QString& database) {
    if (database.isEmpty()) return failed(QStringLiteral("boş ad"));
    for (const QChar c : database)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return failed(QStringLiteral("denetim karakteri"));
    if (database.contains(QLatin1Char('/')) || database.contains(QLatin1Char('\\')))
        return failed(QStringLiteral("klasör ayıracı"));
    if (database.contains(QLatin1Char(':'))) return failed(QStringLiteral("sürücü adı"));
    if (database.contains(QStringLiteral(".."))) return failed(QStringLiteral("'..'"));
    return {};
}

Result<> usableBackupFolder(const QString& folder) {
    // The folder the files land in once the name is glued on.
    const QFileInfo probe(folder + QStringLiteral("x"));
    if (folder.isEmpty() || !probe.isAbsolute()) return failed(QStringLiteral("yedekleme klasörü tam bir yol değil"));
    const QString dir = probe.path();
    const QFileInfo d(dir);
    if (!d.exists()) return failed(dir + QStringLiteral(": klasör yok"));
    if (!d.isDir()) return failed(dir + QStringLiteral(": bir klasör değil"));
    // Only writing tells: the administrator passes every permission test, not a read-only mount.
    QTemporaryFile f(dir + QStringLiteral("/.ruradiz-probe-XXXXXX"));
    if (!f.open())
        return failed(dir + QStringLiteral(": klasöre yazılamıyor (") + f.errorString() + QStringLiteral(")"));
    return {};
}

namespace {
struct Company {
    QString firma;
    QString database;
};

// The companies to back up, taken from the company list as it was last read. Taken up front so a
// re-read of the list by another timer during a message box cannot disturb the walk.
std::vector<Company> companiesToBackUp(const BackupTables& t) {
    std::vector<Company> out;
    LocalSet& list = t.firmalar->rows();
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

// "[dd/mm/yyyy ] " + text, about `company` where there is one.
Activity line(Activity::Kind kind, const QDate& day, const QString& text, const QString& company = {}) {
    return dayLine(kind, QDateTime(day, QTime(0, 0)), text, company);
}

// The procedure call; the server's error when the statement did not complete.
Result<> callBackupProcedure(Connection& c, const QString& path, const QString& database) {
    QSqlDatabase db = c.db();
    const bool inTransaction = Dialect::of(db).backupInTransaction();
    if (inTransaction && !ServerQuery::transaction(db)) return failed(toDbError(db.lastError()).message);
    auto rollback = qScopeGuard([&] {
        if (inTransaction) ServerQuery::rollback(db);
    });
    ServerQuery q(db);
    if (!q.prepare(backupCall())) return failed(toDbError(q.lastError()).message);
    q.addBindValue(path);
    q.addBindValue(database);
    // A quit waits for the backup up to its bound; past it the server stops the backup too, so no
    // dump goes on writing behind a program that has ended.
    std::atomic<bool> cut{false};
    const auto cancel = cancelAtCutOff(q.statementHandle(), &cut);
    const auto callFailed = [&] {
        return failed(cut ? QStringLiteral("program kapanıyor; yedekleme yarıda bırakıldı")
                          : toDbError(q.lastError()).message);
    };
    if (!q.exec()) return callFailed();
    // The server reports the backup's progress and end as further results; closing the call before
    // the last can cancel the backup, and an error may come in any of them.
    if (!q.drain()) return callFailed();
    if (inTransaction && !ServerQuery::commit(db)) return failed(toDbError(db.lastError()).message);
    rollback.dismiss();
    return {};
}

// A step of the data layer whose error ends the run, its text written by the tick.
template <class F> auto endingRun(F&& step) {
    auto done = attempt(std::forward<F>(step));
    if (!done) done.error().then = Failure::Then::EndRun;
    return done;
}

// Whether `backups` already lists the file, by the table as re-read now.
bool listed(const BackupTables& t, const QString& path) {
    t.backups->reread();
    LocalSet& list = t.backups->rows();
    for (list.first(); !list.eof(); list.next())
        if (list.text(QStringLiteral("dosya")) == path) return true;
    return false;
}

// The row of the file, unless `backups` lists it already. The server's error when the row was not
// written; an error of the table itself ends the run.
Result<> listBackup(const BackupTables& t, const QDate& day, const QString& path, const QString& database) {
    const Result<bool> sent = endingRun([&] {
        if (listed(t, path)) return true;
        LocalSet& list = t.backups->rows();
        list.append();
        list.setValue(QStringLiteral("tarih"), QDateTime(day, QTime(0, 0)));
        list.setValue(QStringLiteral("dosya"), path);
        list.setValue(QStringLiteral("db"), database);
        list.setValue(QStringLiteral("device"), QString());
        return bool(t.backups->send(Adapter::Scope::Current, true));
    });
    if (!sent) return std::unexpected(sent.error());
    if (*sent) return {};
    return failed(t.backups->sendError().isEmpty() ? QStringLiteral("backups satırı yazılamadı.")
                                                   : t.backups->sendError());
}

// Where the server writes the company's file: the day's file, which must be a plain file if it is
// there at all.
Result<> usableBackupFile(const QString& path) {
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile()))
        return failed(path + QStringLiteral(" bir dosya değil (bağlantı ya da klasör)."));
    return {};
}

// The server's backup into `temporary`, then in place of the day's file.
Result<> writeBackup(const JobContext& c, const QString& temporary, const QString& path, const QString& database,
                     const QString& notBackedUp) {
    {
        const Result<std::unique_ptr<Connection>> connection =
            attempt([&] { return c.openOdbc(QStringLiteral("tervansys")); });
        // The run ends: without a connection no company can be backed up.
        if (!connection) return failed(notBackedUp + connection.error().text, Failure::Then::EndRun);
        if (const Result<> called = callBackupProcedure(**connection, temporary, database); !called) return called;
    }
    const QFileInfo written(temporary);
    if (written.isSymLink() || !written.isFile())
        return failed(temporary + QStringLiteral(": sunucu yedek dosyasını yazmadı"));
    return replaceFile(temporary, path);
}

// What became of one company, its lines written.
enum class CompanyEnd {
    BackedUp,
    Failed,  // the run goes on with the next company
    RunOver, // failed, and the run ends here: its flag could not be set back
};

// One company's backup. A Failure ends the run at once, its text not written yet (the connection
// does not open, a table cannot be read).
Result<CompanyEnd> backUpCompany(JobContext& c, const BackupTables& t, const QString& folder, const Company& company) {
    // One date per company: the file name, its line and its row agree across midnight.
    const QDate day = c.clock.now().date();
    const QString& db = company.database;
    const auto error = [&](const QString& text) { c.activityLog().add(line(Activity::Kind::Error, day, text, db)); };
    const QString notBackedUp = company.database + QStringLiteral(" yedeklenemedi: ");

    if (const Result<> name = usableDatabaseName(company.database); !name) {
        error(shown(notBackedUp) + QStringLiteral("veritabanı adı kullanılamaz (") + name.error().text +
              QStringLiteral(")."));
        return CompanyEnd::Failed;
    }
    const QString path = backupFilePath(folder, company.database, day);
    const QString dir = QFileInfo(path).path();
    if (const Result<> file = usableBackupFile(path); !file) {
        error(notBackedUp + file.error().text);
        return CompanyEnd::Failed;
    }
    // The server keeps the path in code page 1254: a character outside it would reach the procedure
    // and the history row as '?', and the row could not be found again by the path.
    if (!toWindows1254Exact(path)) {
        error(shown(notBackedUp + path) + QStringLiteral(": yol Windows-1254 ile yazılamayan bir karakter içeriyor."));
        return CompanyEnd::Failed;
    }

    // No dump is started that the volume cannot hold. Figures the server or the volume will not give
    // stop nothing: a disk that fills during the backup still loses nothing.
    const Result<QString> archive = endingRun([&] {
        t.backups->reread();
        return lastArchive(t.backups->rows(), company.database);
    });
    if (!archive) return std::unexpected(archive.error());
    if (const Result<BackupRoom> room = backupRoom(c, company.database, dir, *archive); room && !room->fits()) {
        error(noRoomText(company.database, *room));
        return CompanyEnd::Failed;
    }

    // The server writes a fresh name; only a finished backup replaces the day's file.
    const QString temporary = temporaryPath(dir, QStringLiteral("yedek")) + QStringLiteral(".bak");

    // online is false only around this company's call, and set back however the call ends.
    bool ok = true;
    const Result<bool> cleared = clearOnline(c, t.vizedar, company.database);
    if (!cleared) {
        // The backup still goes ahead, with the database left online.
        error(company.database + QStringLiteral(" çevrimiçi bayrağı kapatılamadı: ") + cleared.error().text);
        ok = false;
    }
    OnlineFlagGuard setBack(c, t.vizedar, company.database, cleared.value_or(false));

    // The rows the restore test will look for, counted while the database is offline for the backup.
    const Result<TableCounts> counts = attempt([&] { return countMainTables(c, company.database); });
    const Result<> backedUp = writeBackup(c, temporary, path, company.database, notBackedUp);
    if (!backedUp) QFile::remove(temporary);
    if (!backedUp && backedUp.error().then == Failure::Then::EndRun) return std::unexpected(backedUp.error());
    // A flag that cannot be set back ends the run once this company's files are done; its record
    // stays, so the next run sets it back first.
    bool endRun = false;
    if (const Result<> restored = setBack.restore(); !restored) {
        error(company.database + QStringLiteral(" çevrimiçi bayrağı geri alınamadı: ") + restored.error().text);
        endRun = restored.error().then == Failure::Then::EndRun;
    }
    const CompanyEnd companyFailed = endRun ? CompanyEnd::RunOver : CompanyEnd::Failed;
    if (!backedUp) {
        error(notBackedUp + backedUp.error().text);
        return companyFailed;
    }

    c.activityLog().add(
        line(Activity::Kind::Information, day, company.firma + QStringLiteral(" veritabanı yedeklendi."), db));
    const Result<> zipped = zip(c, path);
    ok = ok && zipped && !endRun;
    if (!zipped) error(company.database + QStringLiteral(" yedeği arşivlenemedi: ") + zipped.error().text);

    // A written archive is read back and the backup checked by the server; the file is kept
    // either way, since it may still be the best there is.
    std::optional<bool> verified;
    if (zipped && c.install.verifyBackups) {
        const Result<> holds = verifyArchivedBackup(c, path);
        verified = holds.has_value();
        if (holds)
            c.activityLog().add(
                line(Activity::Kind::Information, day, company.firma + QStringLiteral(" yedeği doğrulandı."), db));
        else
            error(company.database + QStringLiteral(" yedeği doğrulanamadı: ") + holds.error().text);
        ok = ok && holds;
    }

    // The history is the table's: a file not listed yet gets its row, whatever lay in the folder.
    if (const Result<> row = listBackup(t, day, path, company.database); !row) {
        if (row.error().then == Failure::Then::EndRun) return std::unexpected(row.error());
        error(company.database + QStringLiteral(" yedek kaydı yazılamadı: ") + row.error().text);
        ok = false;
    }
    noteVerified(c, path, verified);
    noteCounts(c, path, counts ? formatCounts(*counts) : QString());
    // The verified archive is the backup; the file beside it only takes room.
    if (verified == true && !c.install.keepBak && !QFile::remove(path)) {
        error(shownPath(path) + QStringLiteral(" silinemedi."));
        ok = false;
    }
    // Only an archive that holds goes off the machine.
    if (zipped && verified.value_or(!c.install.verifyBackups)) {
        if (const Result<> owed = oweOffsite(c, company.database, archivePathOf(path)); !owed) {
            error(company.database + QStringLiteral(" yedeğinin dış kopyası kaydedilemedi: ") + owed.error().text);
            ok = false;
        }
    }
    return ok ? CompanyEnd::BackedUp : companyFailed;
}
} // namespace

Outcome yedekle(JobContext& c, BackupTables t, BackupState& b, QString& tipp) {
    tipp = QStringLiteral("Yedekleme");

    if (!t.vizedar || !t.firmalar || !t.backups)
        return failed(QStringLiteral("Sistem tabloları açık değil."), Failure::Then::EndRun);

    if (b.yedeksaati == c.hhmm()) return Outcome::Ran; // the minute's run is over

    struct Work {
        QString folder;
        std::vector<Company> companies;
    };
    const Result<Work> work = endingRun([&] {
        // A flag left false by a run that died comes back before this run clears any.
        recoverOnlineFlags(c, t.vizedar);
        LocalSet& settings = t.vizedar->rows();
        settings.first();
        // Like the fixed paths: drive C: under the root; an empty or relative folder is refused below.
        return Work{c.paths.settingFolder(settings.hasCurrent() ? settings.text(QStringLiteral("yol")) : QString()),
                    companiesToBackUp(t)};
    });
    if (!work) return std::unexpected(work.error());
    const QString& folder = work->folder;
    if (work->companies.empty()) {
        b.yedeksaati = c.hhmm();
        return Outcome::Ran;
    }
    if (const Result<> usable = usableBackupFolder(folder); !usable) {
        c.activityLog().add(line(Activity::Kind::Error, c.clock.now().date(),
                                 QStringLiteral("Yedekleme yapılamadı: ") + usable.error().text + QStringLiteral(".")));
        b.yedeksaati = c.hhmm();
        return Outcome::FailedAndReported;
    }
    // What a killed run left, even when this run archives nothing.
    const QString dir = QFileInfo(folder + QStringLiteral("x")).path();
    removeDeadTemporaries(dir, QStringLiteral("yedek"));
    removeDeadTemporaries(dir, QStringLiteral("zip"));

    bool allDone = true;
    for (const Company& company : work->companies) {
        // A quit of the program ends the run between companies.
        if (Executor::quitting()) {
            c.add(dayLine(Activity::Kind::Warning, c.clock.now(),
                          QStringLiteral("Program kapanıyor; kalan firmalar yedeklenmedi.")));
            return Outcome::FailedAndReported;
        }
        const Result<CompanyEnd> done = backUpCompany(c, t, folder, company);
        if (!done) return std::unexpected(done.error());
        if (*done == CompanyEnd::RunOver) return Outcome::FailedAndReported;
        if (*done == CompanyEnd::Failed) allDone = false;
    }
    // Old files go only after a run that backed up every company: a company that failed keeps
    // all it has.
    if (allDone && c.install.keepDays > 0) {
        const Result<> reread = endingRun([&] { t.backups->reread(); });
        if (!reread) return std::unexpected(reread.error());
        for (const Company& company : work->companies)
            allDone = retireBackups(c, t.backups->rows(), folder, company.database) && allDone;
    }
    b.yedeksaati = c.hhmm();
    return allDone ? Outcome::Ran : Outcome::FailedAndReported;
}
