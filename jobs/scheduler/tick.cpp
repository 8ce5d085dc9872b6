#include "jobs/scheduler/tick.h"

#include "jobs/assistant.h"
#include "jobs/backup/yedekle.h"
#include "jobs/history/jobrun.h"
#include "jobs/jobtable.h"
#include "jobs/scheduler/due.h"
#include "jobs/systemtables.h"

void duzenle(const JobContext&) {}

QString tickErrorLine(const JobContext& c, const SchedulerState& s, const QString& message) {
    return QStringLiteral("[ ") + s.tipp.trimmed() + QStringLiteral(" - ") + c.today() + QStringLiteral(" ] ") +
           message;
}

namespace {
// The system tables fit for the tick: opened anew after the server dropped them, the settings row
// and the credentials re-read, the server reached.
Result<> readSettings(JobContext& c, SystemTables& t) {
    if (t.aconnLost) {
        c.rereadCredentials();
        if (Result<> reopened = reopenSystemTables(c, t); !reopened) return reopened;
        t.aconnLost = false;
    }
    if (!t.vizedar) return failed(QStringLiteral("vizedar tablosu açık değil."));
    if (Result<> read = attempt([&] { t.vizedar->reread(); }); !read) return read;
    if (const QString credentialError = c.rereadCredentials(); !credentialError.isEmpty())
        return failed(credentialError);
    return attempt([&] { c.openOdbc(QStringLiteral("master")); });
}

// The due schedules of `jobs`, in their order. What a job's run throws ends the walk.
void runDue(Assistant& a, const std::vector<Job>& jobs) {
    const QDateTime now = a.clock.now();
    for (const Job& job : jobs) {
        if (job.scheduleSwitch.isEmpty()) continue;
        // A job may have re-read the settings set; take the first row again each time.
        LocalSet& settings = a.tables.vizedar->rows();
        settings.first();
        if (!settings.hasCurrent()) return; // no settings row: nothing is ever due
        if (settings.integer(job.scheduleSwitch) != 1) continue;
        if (isDue(Schedule::fromSettings(settings, job.schedulePrefix), now))
            runGuarded(a, job.name, [&] { runRecorded(a, job); });
        else if (job.notDue)
            job.notDue(a);
    }
}
} // namespace

void schedulerTick(Assistant& a, const std::vector<Job>& jobs) {
    // A message box or notice of a job runs a nested loop in which Timer1 may fire again.
    runGuarded(a, QStringLiteral("Timer1"), [&] {
        const qsizetype linesBefore = a.lines().size();
        Result<> ticked = readSettings(a, a.tables);
        if (ticked) ticked = attempt([&] { runDue(a, jobs); });
        if (!ticked) a.addLine(tickErrorLine(a, a.scheduler, ticked.error().text));
        // After a failure, a dropped system connection is opened again at the next tick.
        if (a.tables.aconn && !a.tables.aconnLost && a.lines().size() != linesBefore &&
            !systemConnectionAlive(a.tables))
            a.tables.aconnLost = true;
    });
}
