/*
 * Tries out backups by really restoring them: a company's newest verified archive goes into a
 * scratch database, is checked there and the database is dropped. yedekdene picks the companies
 * and runs testCompany on each, and yedekdeneTick puts the weekly timing around that. The state
 * shared between runs is in flag records: one for each scratch database marks it as this
 * command's, another holds the day of the last weekly test. The ownership record must be written
 * before the restore and removed only after a successful drop, so that the next run can clear up
 * after a killed one.
 */
#include "jobs/backup/restoretest.h"

#include "config/connectiontext.h"
#include "jobs/activity.h"
#include "jobs/backup/restore.h"
#include "jobs/backup/yedekle.h"
#include "jobs/backup/zip.h"
#include "jobs/flagrecord.h"
#include "jobs/history/interrupted.h"
#include "jobs/jobcontext.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlError>
#include <vector>

namespace {
// A scratch record's key is this prefix and the database, as in "restore-x_ruradiz_test". The key
// of the weekly note does not begin with the prefix, so the two cannot collide.
const QString scratchKey = QStringLiteral("restore-");
const QString lastTestKey = QStringLiteral("restoretest-last");

struct Company {
    QString firma;
    QString database;
};

// counts is empty when nothing was noted at the backup or the note cannot be parsed; the server's
// check then decides alone.
struct Tested {
    QString archive;
    std::optional<TableCounts> counts;
};

// "[dd/mm/yyyy ] " + text; a refusal unless said otherwise.
Activity line(const JobContext& c, const QString& text, Activity::Kind kind = Activity::Kind::Error) {
    return dayLine(kind, c.clock.now(), text);
}

// The newest verified backup of the database whose archive is there.
std::optional<Tested> newestVerified(const LocalSet& backups, const QString& database) {
    const int db = backups.column(QStringLiteral("db"));
    const int date = backups.column(QStringLiteral("tarih"));
    const int file = backups.column(QStringLiteral("dosya"));
    const int verified = backups.column(QStringLiteral("dogrulandi"));
    const int counts = backups.column(QStringLiteral("sayimlar"));
    // The counts column is left out of this test: without it a backup can still be restored, just
    // not compared.
    if (db < 0 || date < 0 || file < 0 || verified < 0) return std::nullopt;
    std::optional<Tested> newest;
    QDateTime newestAt;
    for (int r = 0; r < backups.recordCount(); ++r) {
        if (LocalSet::textOf(backups.at(r, db)) != database || backups.isNullAt(r, verified) ||
            !LocalSet::logicalOf(backups.at(r, verified)))
            continue;
        const QString path = LocalSet::textOf(backups.at(r, file));
        const QDateTime when = LocalSet::dateTimeOf(backups.at(r, date));
        const QFileInfo archive(archivePathOf(path));
        // A row whose archive is missing or a link is passed over, so an older backup may be
        // chosen. A path of four characters or fewer has no room for more than an extension.
        if (path.size() <= 4 || archive.isSymLink() || !archive.isFile()) continue;
        // Only a strictly older row is skipped, so of two with the same time the later row wins.
        // Rows of 1, 3 and 2 May leave the one of 3 May.
        if (newest && when < newestAt) continue;
        // Each new candidate starts without counts, so those of an earlier row cannot stay
        // attached to it.
        newest = Tested{archive.filePath(), std::nullopt};
        newestAt = when;
        if (counts >= 0 && !backups.isNullAt(r, counts))
            newest->counts = parseCounts(LocalSet::textOf(backups.at(r, counts)));
    }
    return newest;
}

// The rows of the restored database against those noted at the backup; the first difference.
QString differences(const TableCounts& noted, const TableCounts& restored) {
    // Every difference is collected. With cari=40 and tank=3 noted and only cari=39 restored, the
    // text names cari with 39 against 40 and then tank as missing. Tables found only in the
    // restored database are not looked at.
    QStringList out;
    for (const auto& [table, n] : noted) {
        const auto found = restored.find(table);
        if (found == restored.end())
            out << table + QStringLiteral(" tablosu yok");
        else if (found->second != n)
            out << QStringLiteral("%1: %2 satır, yedek alınırken %3").arg(table).arg(found->second).arg(n);
    }
    return out.join(QStringLiteral("; "));
}

// The server's own check of the restored database, then its counts.
Result<> checkRestored(const JobContext& c, const QString& scratch, const std::optional<TableCounts>& noted) {
    Result<> verdict;
    const Result<> reached = attempt([&] {
        const std::unique_ptr<Connection> db = c.openOdbc(scratch);
        // An empty text means the dialect has no such check; the verdict then stays good and the
        // counts decide.
        if (const QString check = Dialect::of(db->db()).checkDatabase(); !check.isEmpty()) {
            ServerQuery q(db->db());
            // DBCC reports what it found as messages of later results.
            const bool ok = q.exec(check) && q.drain();
            if (!ok) {
                verdict = failed(toDbError(q.lastError()).message);
                return;
            }
        }
    });
    if (!reached) return reached;
    // A failed server check is reported without counting. Without noted counts its verdict is
    // final.
    if (!verdict || !noted) return verdict;
    // Counting opens its own connection and may throw, hence the attempt. The connection used for
    // the check is closed by now.
    const Result<TableCounts> restored = attempt([&] { return countMainTables(c, scratch); });
    if (!restored) return std::unexpected(restored.error());
    if (const QString why = differences(*noted, *restored); !why.isEmpty()) return failed(why);
    return {};
}

// One company's test; its line written.
bool testCompany(JobContext& c, const RestoreTestTables& t, const Company& company) {
    const QString scratch = scratchDatabase(company.database);
    const QString notTested = company.database + QStringLiteral(" geri yükleme denemesi yapılamadı: ");
    const QString failedText = company.database + QStringLiteral(" yedeği geri yüklenemedi: ");
    if (const Result<> name = usableDatabaseName(company.database); !name) {
        c.activityLog().add(line(c, notTested + QStringLiteral("veritabanı adı kullanılamaz (") + name.error().text +
                                        QStringLiteral(").")));
        return false;
    }
    // Reread first, so that backups listed since the table was last read are considered.
    const Result<std::optional<Tested>> found = attempt([&] {
        t.backups->reread();
        return newestVerified(t.backups->rows(), company.database);
    });
    if (!found) {
        c.activityLog().add(line(c, notTested + found.error().text));
        return false;
    }
    if (!*found) {
        c.activityLog().add(line(c, notTested + QStringLiteral("arşivi duran doğrulanmış yedek yok.")));
        return false;
    }
    const Tested& backup = **found;

    // A scratch database is this command's only while its record stands; a record of a test
    // still running elsewhere is not this one's to take over.
    const QString key = scratchKey + scratch;
    // The record answers two questions: whether the scratch database is this command's at all, and
    // whether another process is using it. A record with this process's own id can remain from an
    // earlier test whose drop failed, and does not block a new one.
    const std::optional<QJsonObject> record = readFlagRecord(c.paths, key);
    const bool ours = record.has_value();
    const bool mine = ours && record->value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid();
    if (ours && !mine && !staleFlagRecord(c.paths, key)) {
        c.activityLog().add(line(c, notTested + scratch + QStringLiteral(" başka bir denemede kullanılıyor.")));
        return false;
    }
    // flat joins the error thrown on the way to the server with the one databaseExists returns, so
    // both end in the same line.
    const Result<bool> exists = flat(attempt([&] {
        const std::unique_ptr<Connection> server = c.openOdbc(QStringLiteral("tervansys"));
        return databaseExists(*server, scratch);
    }));
    if (!exists) {
        c.activityLog().add(line(c, notTested + exists.error().text));
        return false;
    }
    if (*exists && !ours) {
        c.activityLog().add(
            line(c, notTested + scratch + QStringLiteral(" veritabanı var ve bu komutla oluşturulmadı; dokunulmadı.")));
        return false;
    }
    // What a killed test left.
    if (*exists) {
        // The old record still stands during this drop, so a kill here leaves the database
        // recognisable as this command's.
        if (const Result<> dropped = dropDatabase(c, scratch); !dropped) {
            c.activityLog().add(
                line(c, notTested + scratch + QStringLiteral(" kaldırılamadı: ") + dropped.error().text));
            return false;
        }
    }
    // Must succeed before the restore starts: a database made without its record would be refused
    // by the next run as a stranger's.
    if (!writeFlagRecord(c.paths, key, QJsonObject{{QStringLiteral("database"), scratch}})) {
        c.activityLog().add(line(c, notTested + QStringLiteral("kayıt yazılamadı.")));
        return false;
    }

    // The source ends with this lambda, so an unpacked .bak is removed before the check and does
    // not take up disk space during it.
    Result<> verdict = [&]() -> Result<> {
        const Result<RestoreSource> source = restoreSource(backup.archive);
        if (!source) return std::unexpected(source.error());
        return restoreInto(c, source->bak, scratch);
    }();
    // Kept apart because the check overwrites verdict; the log tells a backup that could not be
    // restored from one that failed its check.
    const bool restored = bool(verdict);
    if (restored) verdict = checkRestored(c, scratch, backup.counts);
    // Attempted whatever the verdict. If it fails the record stays, and the next test of this
    // company finds the database as its own and tries again.
    const Result<> dropped = dropDatabase(c, scratch);
    if (dropped) removeFlagRecord(c.paths, key);

    const QString name = QFileInfo(backup.archive).fileName();
    if (!restored)
        c.activityLog().add(line(c, failedText + verdict.error().text));
    else if (!verdict)
        c.activityLog().add(line(c, company.database + QStringLiteral(" yedeği denetimden geçemedi (") + name +
                                        QStringLiteral("): ") + verdict.error().text));
    else
        c.activityLog().add(
            line(c,
                 company.firma + QStringLiteral(" yedeği geri yüklenerek denendi: ") + name +
                     (backup.counts ? QStringLiteral(", %1 tablonun satır sayısı tuttu.").arg(backup.counts->size())
                                    : QStringLiteral(", satır sayıları yedek alınırken kaydedilmemişti.")),
                 Activity::Kind::Information));
    if (!dropped)
        c.activityLog().add(
            line(c, scratch + QStringLiteral(" deneme veritabanı kaldırılamadı: ") + dropped.error().text));
    // A good backup whose scratch database could not be dropped still counts as a failure, with
    // both lines in the log.
    return verdict && dropped;
}
} // namespace

// The name also forms the record's key, so a changed suffix would leave databases and records of
// killed tests unrecognised.
QString scratchDatabase(const QString& database) {
    return database + QStringLiteral("_ruradiz_test");
}

Outcome yedekdene(JobContext& c, RestoreTestTables t, const QString& company) {
    if (!t.firmalar || !t.backups) return failed(QStringLiteral("Sistem tabloları açık değil."), Failure::Then::EndRun);
    std::vector<Company> companies;
    const Result<> listed = attempt([&] {
        LocalSet& list = t.firmalar->rows();
        for (list.first(); !list.eof(); list.next()) {
            const QString firma = list.text(QStringLiteral("firma"));
            // Applied before the company argument is compared, so asking for an unmarked company
            // by name ends in the "no such company" line.
            if (!list.logical(QStringLiteral("yedek")) || firma == QLatin1String("Tervan")) continue;
            const QString database = companyDatabase(firma, list.integer(QStringLiteral("tarih")));
            if (company.isEmpty() || company == firma || company == database) companies.push_back({firma, database});
        }
    });
    if (!listed) return failed(listed.error().text, Failure::Then::EndRun);
    // Nothing to test is a failure with its own line, so a run that proved nothing does not pass
    // for a good one.
    if (companies.empty()) {
        c.activityLog().add(line(c, company.isEmpty()
                                        ? QStringLiteral("Geri yükleme denemesi: yedeği alınan firma yok.")
                                        : company + QStringLiteral(": yedeği alınan böyle bir firma yok.")));
        return Outcome::FailedAndReported;
    }
    bool ok = true;
    // testCompany stands left of the && so that it runs for the remaining companies after one has
    // failed.
    for (const Company& each : companies)
        ok = testCompany(c, t, each) && ok;
    return ok ? Outcome::Ran : Outcome::FailedAndReported;
}

bool restoreTestDue(const JobContext& c) {
    const QString at = c.install.restoreTestTime;
    if (at.isEmpty()) return false;
    const QDateTime now = c.clock.now();
    // Compared as text, which follows the clock only with two-digit hours: "03:05" is before
    // "03:30". From that minute until midnight the test counts as due, so a late start still
    // catches it.
    if (now.time().toString(QStringLiteral("HH:mm")) < at) return false;
    const std::optional<QJsonObject> last = readFlagRecord(c.paths, lastTestKey);
    if (!last) return true;
    const QDate day = QDate::fromString(last->value(QStringLiteral("day")).toString(), Qt::ISODate);
    // Whole days are counted: after a test on 1 May, 7 May gives 6 and waits, 8 May gives 7 and is
    // due. An unreadable day counts as due, and so does one in the future, which would otherwise
    // hold the test back until the clock caught up.
    return !day.isValid() || day.daysTo(now.date()) >= 7 || day > now.date();
}

// Only the day is kept, so a test begun late in the evening does not push next week's to a later
// hour.
void noteRestoreTest(const JobContext& c) {
    writeFlagRecord(c.paths, lastTestKey,
                    QJsonObject{{QStringLiteral("day"), c.clock.now().date().toString(Qt::ISODate)}});
}

std::optional<Outcome> yedekdeneTick(JobContext& c, RestoreTestTables t) {
    if (!restoreTestDue(c)) return std::nullopt;
    noteRestoreTest(c);
    // A trial cut off by a kill is recorded at the next start.
    const RunMark mark(c, QStringLiteral("yedekdene"));
    const Outcome ran = yedekdene(c, t);
    // Other outcomes have had their lines written by the test itself. A Failure carries only its
    // text, so it is logged here and handed on as already reported.
    if (!ran.endingFailure()) return ran;
    // Its own label, not the scheduler's: the test is no schedule of the settings row.
    c.activityLog().add(
        labelledError(QStringLiteral("Geri yükleme denemesi"), c.clock.now(), ran.endingFailure()->text));
    return Outcome::FailedAndReported;
}
