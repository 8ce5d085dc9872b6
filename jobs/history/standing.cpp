/*
 * Gathers the state behind the warning, the tool tip and the balloons. The constructor replays
 * recent history files, then follows the history's signals and starts a timer for the backup ages.
 * refresh works out the lists of old backups and off-site risks from the tables, while jobEnded
 * and historyWritable take in single events. warning and toolTip only read the collected fields,
 * and the changed signal says that these may have moved.
 */
#include "jobs/history/standing.h"

#include "jobs/backup/offsite.h"
#include "jobs/backup/space.h"
#include "jobs/jobcontext.h"
#include "jobs/systemtables.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

QStringList noRoomOfLastBackup(const std::vector<LogEntry>& log) {
    // `run` gathers refusals until a `yedekle` end closes them into `last`. Refusals after the
    // latest such end belong to a run not yet ended and are left out. A run without refusals
    // replaces `last` with an empty list, so older ones do not linger.
    QStringList run, last;
    for (const LogEntry& e : log) {
        if (e.jobEnd()) {
            if (e.job == QLatin1String("yedekle")) last = std::exchange(run, {});
        } else if (const QString part = noRoomPart(e.line); !part.isEmpty()) {
            run << part;
        }
    }
    return last;
}

namespace {
constexpr int historyDays = 7;
QString stamp(const QDateTime& t) {
    return t.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}
} // namespace

Standing::Standing(const JobContext& c, SystemTables& t, const QSet<QString>& running, History* history,
                   QObject* parent)
    : QObject(parent), c(c), t(t), running(running) {
    // Without a history object the files are still read from the default folder; only the later
    // signals are absent.
    folder = history ? history->folder() : historyFolder(c.paths);
    const std::vector<LogEntry> log = readLogDays(folder, c.clock.now().date(), historyDays);
    noRoom = noRoomOfLastBackup(log);
    for (const LogEntry& e : log) {
        if (!e.jobEnd()) continue;
        // The files keep no first error text for a job end, so replayed ends carry none.
        const JobEnd end{
            .job = e.job, .status = e.status, .firstError = {}, .when = e.when, .timed = false, .quiet = false};
        // Set before the `byCommand` test, because a backup started by --run still counts as the
        // last one.
        if (end.job == QLatin1String("yedekle")) lastBackup = end;
        // The command line's runs were seen by whoever started them.
        if (e.byCommand) continue;
        // Entries come oldest first, so the last run decides: a 3 followed by a 0 leaves the job
        // out of `failed`.
        if (end.status != 0)
            failed[end.job] = end;
        else
            failed.erase(end.job);
    }
    if (history) {
        connect(history, &History::jobEnded, this, &Standing::jobEnded);
        connect(history, &History::writable, this, &Standing::historyWritable);
    }
    // A backup grows old without any event.
    ageCheck.setInterval(10 * 60 * 1000);
    connect(&ageCheck, &QTimer::timeout, this, [this] { refresh(true); });
    ageCheck.start();
    refresh(false);
}

void Standing::refresh(bool reread) {
    // Results are built in locals and moved to the fields only at the end, so a read that fails
    // halfway leaves the earlier state whole.
    QStringList old, offsite;
    QDateTime newestCopy;
    // The server away, nothing changes: the tick says so.
    const Result<bool> read = attempt([&] {
        // Not under a job waiting in a box: it may hold rows of the table.
        if (reread && t.backups && running.isEmpty()) t.backups->reread();
        const LocalSet* companies = t.firmalar ? t.firmalar->set() : nullptr;
        const LocalSet* backups = t.backups ? t.backups->set() : nullptr;
        // Without either table there is nothing to judge by; false keeps the known state, just as
        // a failed read does.
        if (!companies || !backups) return false;
        const QDate today = c.clock.now().date();
        const std::vector<CompanyBackup> list = companyBackups(*companies, *backups);
        for (const CompanyBackup& company : list)
            if (company.tooOld(today, c.install.warnAfterDays)) old << company.firma;
        if (!c.install.offsite.target.trimmed().isEmpty()) {
            const Result<std::vector<OffsiteStanding>> copies = offsiteStandings(c);
            for (const CompanyBackup& company : list) {
                // When the standings cannot be read, each company in the list is reported at risk
                // and no newest copy is known.
                const OffsiteStanding s = copies ? offsiteStandingOf(*copies, company.database) : OffsiteStanding{};
                if (s.lastCopy.isValid() && (!newestCopy.isValid() || s.lastCopy > newestCopy)) newestCopy = s.lastCopy;
                if (!copies || s.atRisk(today, c.install.offsite.warnAfterDays)) offsite << company.firma;
            }
        }
        return true;
    });
    if (!read || !*read) return;
    // Compared first, so the periodic check emits nothing while the lists and the newest copy stay
    // the same.
    if (old != tooOld || offsite != offsiteRisk || newestCopy != lastOffsite) {
        tooOld = old;
        offsiteRisk = offsite;
        lastOffsite = newestCopy;
        Q_EMIT changed();
    }
}

void Standing::jobEnded(const JobEnd& end) {
    if (end.job == QLatin1String("yedekle") || end.job == QLatin1String("offsite")) {
        lastBackup = end;
        // History::record writes before it emits, so the files can already hold the run that has
        // just ended.
        noRoom = noRoomOfLastBackup(readLogDays(folder, c.clock.now().date(), historyDays));
        refresh(false);
    }
    if (!end.timed) {
        // A --run: whoever started it saw how it ended.
    } else if (end.status != 0) {
        // Recorded even when the balloon below is held back, so the warning and the tool tip do
        // not depend on the hourly limit.
        failed[end.job] = end;
        const auto shown = shownAt.constFind(end.job);
        // After a balloon at 10:00, a failure at 10:40 stays silent and one at 11:00 shows again.
        // Silent failures do not move the stored time, so they cannot extend the pause. An end
        // earlier than the stored time, as after the clock was set back, shows at once.
        if (shown == shownAt.cend() || shown->secsTo(end.when) >= 3600 || end.when < *shown) {
            shownAt[end.job] = end.when;
            Q_EMIT balloon(QStringLiteral("Ruradiz: ") + end.job + QStringLiteral(" hata ile bitti"),
                           end.firstError.isEmpty() ? QStringLiteral("Ayrıntılar etkinlik listesinde.")
                                                    : end.firstError);
        }
    } else {
        // `shownAt` is kept, so a job that alternates between failure and success still gets no
        // more than its hourly balloon.
        failed.erase(end.job);
    }
    Q_EMIT changed();
}

void Standing::historyWritable(bool ok, const QString& line) {
    // An empty `unwritten` means the file is writable, so this returns when the news matches the
    // known state.
    if (ok == unwritten.isEmpty()) return;
    unwritten = ok ? QString() : line;
    if (!ok) Q_EMIT balloon(QStringLiteral("Ruradiz: Geçmiş dosyası yazılamadı"), line);
    Q_EMIT changed();
}

bool Standing::warning() const {
    // The last backup's status is not tested here: a failed --run shows in the tool tip but does
    // not by itself raise the warning.
    return !failed.empty() || !tooOld.isEmpty() || !noRoom.isEmpty() || !unwritten.isEmpty() || !offsiteRisk.isEmpty();
}

QString Standing::toolTip() const {
    QStringList tip{QStringLiteral("Tervan Ruradiz")};
    if (lastBackup)
        tip << QStringLiteral("Son yedek: ") + stamp(lastBackup->when) +
                   (lastBackup->status == 0 ? QStringLiteral(", başarılı") : QStringLiteral(", hatalı"));
    else
        tip << QStringLiteral("Son yedek: kayıt yok");
    if (!unwritten.isEmpty()) tip << QStringLiteral("Geçmiş dosyası yazılamadı");
    if (!tooOld.isEmpty()) tip << QStringLiteral("Yedeği eski: ") + tooOld.join(QStringLiteral(", "));
    // Adds one line for each refusal, and none when the list is empty.
    tip << noRoom;
    if (!c.install.offsite.target.trimmed().isEmpty()) {
        tip << (lastOffsite.isValid() ? QStringLiteral("Son dış kopya: ") + stamp(lastOffsite)
                                      : QStringLiteral("Son dış kopya: yok"));
        if (!offsiteRisk.isEmpty())
            tip << QStringLiteral("Dış kopyası eski ya da alınamadı: ") + offsiteRisk.join(QStringLiteral(", "));
    }
    // The latest of the failed jobs.
    const JobEnd* latest = nullptr;
    // The map is ordered by name and the comparison is strict, so of two failures at the same
    // moment the first name is shown.
    for (const auto& [name, end] : failed)
        if (!latest || end.when > latest->when) latest = &end;
    if (latest)
        tip << QStringLiteral("Son hatalı iş: ") + latest->job + QStringLiteral(" (") + stamp(latest->when) +
                   QStringLiteral(")");
    return tip.join(QLatin1Char('\n'));
}
