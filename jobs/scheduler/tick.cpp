#include "jobs/scheduler/tick.h"

#include "jobs/assistant.h"
#include "jobs/backup/yedekle.h"
#include "jobs/history/jobrun.h"
#include "jobs/jobtable.h"
#include "jobs/scheduler/due.h"
#include "jobs/systemtables.h"

void duzenle(Assistant&) {}

QString tickErrorLine(const Assistant& a, const QString& message) {
    return QStringLiteral("[ ") + a.tipp.trimmed() + QStringLiteral(" - ") + a.today() + QStringLiteral(" ] ") +
           message;
}

void schedulerTick(Assistant& a, const std::vector<Job>& jobs) {
    // A message box or notice of a job runs a nested loop in which Timer1 may fire again.
    runGuarded(a, QStringLiteral("Timer1"), [&] {
        const qsizetype linesBefore = a.lines().size();
        try {
            if (a.tables.aconnLost) {
                a.rereadCredentials();
                reopenSystemTables(a);
                a.tables.aconnLost = false;
            }
            if (!a.tables.vizedar) throw DbError(0, QStringLiteral("vizedar tablosu açık değil."));
            a.tables.vizedar->reread();
            const QString credentialError = a.rereadCredentials();
            if (!credentialError.isEmpty()) throw DbError(0, credentialError);

            auto master = a.openOdbc(QStringLiteral("master"));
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
        } catch (const DbError& e) {
            a.addLine(tickErrorLine(a, e.message));
        } catch (const std::exception& e) {
            a.addLine(tickErrorLine(a, QString::fromUtf8(e.what())));
        }
        // After a failure, a dropped system connection is opened again at the next tick.
        if (a.tables.aconn && !a.tables.aconnLost && a.lines().size() != linesBefore &&
            !systemConnectionAlive(a.tables))
            a.tables.aconnLost = true;
    });
}
