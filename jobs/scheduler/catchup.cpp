#include "jobs/scheduler/catchup.h"

#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/scheduler/tick.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>

namespace {
const QString seenFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString seenFile(const Paths& paths) {
    return paths.fixed(QStringLiteral("c:\\TervanVizedar\\ruradiz.seen"));
}

QDateTime readSeen(const Paths& paths) {
    QFile f(seenFile(paths));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QDateTime::fromString(QString::fromLatin1(f.readAll()).trimmed(), seenFormat);
}

void writeSeen(const JobContext& c) {
    // Written whole, so a program killed meanwhile leaves the previous time.
    QSaveFile f(seenFile(c.paths));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(c.clock.now().toString(seenFormat).toLatin1());
        f.commit();
    }
}

void runMissed(Assistant& a, const Job& job, const QDateTime& due) {
    a.context.activityLog().add(dayLine(Activity::Kind::Warning, a.context.clock.now(),
                                        QStringLiteral("Kaçırılan çalışma: ") + job.name + QStringLiteral(", ") +
                                            due.toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                                            QStringLiteral(" (program çalışmıyordu); şimdi çalıştırılıyor.")));
    runFramed(a, job, Trigger::CatchUp);
}

// Whether the history shows the job ended at or after `due` (it ran, and the program died
// before it was seen again).
bool ranSince(const std::vector<LogEntry>& log, const QString& job, const QDateTime& due) {
    for (const LogEntry& e : log)
        if (e.jobEnd() && e.job == job && e.when >= due) return true;
    return false;
}

// The minute of `job`'s schedule missed between `seen` and `now`, when it is switched on and the
// history does not show it ran since.
Result<std::optional<QDateTime>> missed(SystemTables& t, const std::vector<LogEntry>& log, const Job& job,
                                        const QDateTime& seen, const QDateTime& now) {
    return attempt([&]() -> std::optional<QDateTime> {
        LocalSet& settings = t.vizedar->rows();
        settings.first();
        if (!settings.hasCurrent() || settings.integer(job.scheduleSwitch) != 1) return std::nullopt;
        std::optional<QDateTime> due = missedRun(Schedule::fromSettings(settings, job.schedulePrefix), seen, now);
        if (!due || ranSince(log, job.name, *due)) return std::nullopt;
        return due;
    });
}

void catchUp(Assistant& a, const std::vector<Job>& jobs, const QDateTime& seen) {
    if (!a.tables.vizedar) return;
    const QDateTime now = a.context.clock.now();
    const std::vector<LogEntry> log = readLogDays(historyFolder(a.context.paths), now.date(), 2);
    for (const Job& job : jobs) {
        if (job.scheduleSwitch.isEmpty()) continue;
        const Result<std::optional<QDateTime>> due = missed(a.tables, log, job, seen, now);
        if (!due) return; // the settings are unreadable; the tick reports it
        if (!*due) continue;
        const Job* j = &job;
        // On the scheduler tick's lane (jobs/timetable.cpp): never beside a scheduled job.
        startWork(a, job.name, QStringLiteral("settings"), [j, when = **due](Assistant& s) { runMissed(s, *j, when); });
    }
}
} // namespace

std::optional<QDateTime> missedRun(const Schedule& s, const QDateTime& seen, const QDateTime& now) {
    if (!seen.isValid()) return std::nullopt;
    const QTime at = QTime::fromString(s.time.trimmed().left(5), QStringLiteral("HH:mm"));
    if (!at.isValid()) return std::nullopt;
    const QDateTime from = std::max(seen, now.addDays(-1));
    // The current minute belongs to the tick.
    const QDateTime before(now.date(), QTime(now.time().hour(), now.time().minute()));
    for (QDate day = now.date(); day >= from.date(); day = day.addDays(-1)) {
        const QDateTime candidate(day, at);
        if (candidate > from && candidate < before && isDue(s, candidate)) return candidate;
    }
    return std::nullopt;
}

void startCatchUp(Assistant& a, const std::vector<Job>& jobs) {
    const QDateTime seen = readSeen(a.context.paths);
    writeSeen(a.context);
    auto* beat = new QTimer(&a);
    beat->setInterval(60 * 1000);
    QObject::connect(beat, &QTimer::timeout, &a, [&a] { writeSeen(a.context); });
    beat->start();
    if (a.context.install.catchUp)
        // Once the opening is over and the event loop runs, as a timer's event would.
        QTimer::singleShot(0, &a, [&a, &jobs, seen] { catchUp(a, jobs, seen); });
}
