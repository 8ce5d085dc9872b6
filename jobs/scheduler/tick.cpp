#include "jobs/scheduler/tick.h"

#include "jobs/activity.h"
#include "jobs/assistant.h"
#include "jobs/backup/yedekle.h"
#include "jobs/jobtable.h"
#include "jobs/scheduler/catchup.h"
#include "jobs/scheduler/due.h"
#include "jobs/systemtables.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/failure.h"

Outcome duzenle(const JobContext&) {
    return Outcome::Ran;
}

namespace {
// The system tables fit for the tick: opened anew after the server dropped them, the settings row
// and the credentials re-read, the server reached.
Result<> readSettings(JobContext& c, SystemTables& t) {
    // Never opened (a worker's first tick) or dropped by the server: opened anew.
    if (!t.aconn || t.aconnLost) {
        // An unusable entry is said below, after the settings row.
        (void)c.rereadCredentials();
        if (Result<> reopened = reopenSystemTables(c, t); !reopened) return reopened;
        t.aconnLost = false;
    }
    if (!t.vizedar) return failed(QStringLiteral("vizedar tablosu açık değil."));
    if (Result<> read = attempt([&] { t.vizedar->reread(); }); !read) return read;
    if (Result<> reread = c.rereadCredentials(); !reread) return reread;
    return attempt([&] { c.openOdbc(QStringLiteral("master")); });
}

enum class Minute { NoSettingsRow, SwitchedOff, Due, Late, NotDue };

struct Verdict {
    Minute minute = Minute::NotDue;
    QDateTime late; // the minute that passed, for Minute::Late
};

// What `job`'s schedule says of `now`, by the first row of the settings set: due now, or its
// minute passed since the tick before (`since`), while this thread was held. A job may have re-read
// the set; the row is taken again each time.
Result<Verdict> minuteOf(SystemTables& t, const Job& job, const QDateTime& since, const QDateTime& now) {
    return attempt([&]() -> Verdict {
        LocalSet& settings = t.vizedar->rows();
        settings.first();
        if (!settings.hasCurrent()) return {Minute::NoSettingsRow};
        if (settings.integer(job.scheduleSwitch) != 1) return {Minute::SwitchedOff};
        const Schedule schedule = Schedule::fromSettings(settings, job.schedulePrefix);
        if (isDue(schedule, now)) return {Minute::Due};
        // More than a day late is the catch-up's.
        if (since.isValid())
            if (const std::optional<QDateTime> passed = missedRun(schedule, since, now)) return {Minute::Late, *passed};
        return {Minute::NotDue};
    });
}

void sayLate(Assistant& a, const Job& job, const QDateTime& due, const QString& heldBy, bool settingsUnread) {
    const QString why = settingsUnread     ? QStringLiteral("ayarlar okunamıyordu")
                        : heldBy.isEmpty() ? QStringLiteral("önceki iş bitene kadar beklendi")
                                           : heldBy + QStringLiteral(" sürüyordu");
    a.context.add(dayLine(Activity::Kind::Warning, a.context.clock.now(),
                          QStringLiteral("Geç başlayan çalışma: ") + job.name + QStringLiteral(", ") +
                              due.toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(" (") + why +
                              QStringLiteral("); şimdi çalıştırılıyor.")));
}

} // namespace

SchedulerWalk::SchedulerWalk(Assistant& a, const std::vector<Job>& jobs)
    : a(a), jobs(jobs), linesBefore(a.context.lines().size()) {
    if (const Result<> read = readSettings(a.context, a.tables); !read) {
        a.scheduler.settingsUnread = true;
        endBy(read.error());
        return;
    }
    now = a.context.clock.now();
    since = std::exchange(a.scheduler.lastTick, now);
    heldBy = std::exchange(a.scheduler.heldBy, QString());
    settingsUnread = std::exchange(a.scheduler.settingsUnread, false);
}

void SchedulerWalk::endBy(const Failure& f) {
    over = true;
    a.context.activityLog().add(tickError(a.context, a.scheduler, f.text));
}

const Job* SchedulerWalk::next() {
    while (!over && index < jobs.size()) {
        const Job& job = jobs[index++];
        if (job.scheduleSwitch.isEmpty()) continue;
        const Result<Verdict> verdict = minuteOf(a.tables, job, since, now);
        if (!verdict) {
            endBy(verdict.error());
            break;
        }
        const Minute minute = verdict->minute;
        if (minute == Minute::NoSettingsRow) break; // nothing is ever due
        if (minute == Minute::Due || minute == Minute::Late) {
            // Its minute's run is over already.
            if (job.minuteMark && *job.minuteMark(a) == a.context.hhmm()) continue;
            if (minute == Minute::Late) sayLate(a, job, verdict->late, heldBy, settingsUnread);
            return &job;
        }
        if (minute == Minute::NotDue && job.notDue)
            if (Result<> told = attempt([&] { job.notDue(a); }); !told) endBy(told.error());
    }
    over = true;
    return nullptr;
}

void SchedulerWalk::ran(const Job& job, RunEnd end) {
    // A schedule after it in this tick was not held by it: it ran in this tick's minute.
    a.scheduler.heldBy = job.name;
    // Its frame wrote the error line.
    if (end == RunEnd::EndedByFailure) over = true;
}

void SchedulerWalk::end() {
    // After a failure, a dropped system connection is opened again at the next tick.
    if (a.tables.aconn && !a.tables.aconnLost && a.context.lines().size() != linesBefore &&
        !systemConnectionAlive(a.tables))
        a.tables.aconnLost = true;
}
