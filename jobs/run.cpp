#include "jobs/run.h"

#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/history/interrupted.h"
#include "jobs/jobtable.h"
#include "jobs/scheduler/tick.h"
#include "jobs/systemtables.h"
#include "vcxler/failure.h"

#include <QScopeGuard>
#include <optional>

bool runGuarded(QSet<QString>& running, const QString& name, const std::function<void()>& work) {
    if (running.contains(name)) return false;
    running.insert(name);
    const auto leave = qScopeGuard([&] { running.remove(name); });
    work();
    return true;
}

Activity tickError(const JobContext& c, const SchedulerState& s, const QString& message) {
    return labelledError(s.tipp, c.clock.now(), message);
}

QString tickErrorLine(const JobContext& c, const SchedulerState& s, const QString& message) {
    return activityLine(tickError(c, s, message));
}

namespace {
void withSystemTables(Assistant& a, const std::function<void()>& work) {
    if (!a.tables.aconn || a.tables.aconnLost) {
        (void)a.context.rereadCredentials();
        // Without them the work says what it misses; the next one tries again.
        a.tables.aconnLost = a.context.creds.srv.isEmpty() || !reopenSystemTables(a.context, a.tables);
    }
    const qsizetype linesBefore = a.context.activityLog().size();
    work();
    if (a.tables.aconn && !a.tables.aconnLost && a.context.activityLog().size() != linesBefore &&
        !systemConnectionAlive(a.tables))
        a.tables.aconnLost = true;
}
} // namespace

void frameWork(Assistant& a, const std::function<void(Assistant&)>& work) {
    withSystemTables(a, [&] {
        if (const Result<> done = attempt([&] { work(a); }); !done)
            a.context.activityLog().add(tickError(a.context, a.scheduler, done.error().text));
    });
}

namespace {
// The first error entry of a failed run is its balloon's text; a run whose errors were all said
// as other kinds shows its last line, or the line that ended it.
QString firstError(const std::vector<Activity>& own) {
    for (const Activity& e : own)
        if (e.isError()) return activityLine(e);
    return own.empty() ? QString() : activityLine(own.back());
}

// The job's run, or its timer's event; nothing when the event did not run the job.
std::optional<Outcome> runOnce(Assistant& a, const Job& job, Trigger trigger) {
    // The net for what the data layer throws past a run's own edges: it ends the run as a Failure,
    // as one the run returns would.
    Result<std::optional<Outcome>> ran = attempt([&]() -> std::optional<Outcome> {
        if (trigger == Trigger::Timer) return job.tick(a);
        Outcome outcome = job.run(a);
        if (job.afterRun && !job.afterRun(a) && outcome.ran()) outcome = Outcome::FailedAndReported;
        return outcome;
    });
    if (!ran) return Outcome(failed(ran.error().text, Failure::Then::EndRun));
    return std::move(*ran);
}

RunEnd framed(Assistant& a, const Job& job, Trigger trigger) {
    const bool byHand = trigger == Trigger::Command || trigger == Trigger::HandOver;
    // A run by hand is not the schedule's run of this minute, and does not stand for it.
    QString* mark = byHand && job.minuteMark ? job.minuteMark(a) : nullptr;
    // Cleared: no minute of the day.
    const QString markBefore = mark ? std::exchange(*mark, QString()) : QString();
    const auto restoreMark = qScopeGuard([&] {
        if (mark) *mark = markBefore;
    });
    if (job.holdsScheduler) a.Timer1().stop();
    const auto release = qScopeGuard([&] {
        if (job.holdsScheduler) a.Timer1().start();
    });

    std::vector<Activity> own;
    std::optional<Outcome> outcome;
    {
        const ActivityLog::ThreadTap tap([&own](const Activity& e) { own.push_back(e); }, job.name);
        outcome = runOnce(a, job, trigger);
        if (outcome && outcome->endingFailure())
            a.context.activityLog().add(tickError(a.context, a.scheduler, outcome->endingFailure()->text));
    }
    if (!outcome) return RunEnd::NotRun;
    const bool ok = outcome->ran();
    if (History* h = History::of(a.context))
        h->record({.job = job.name,
                   .status = ok ? 0 : 3,
                   .firstError = ok ? QString() : firstError(own),
                   .when = a.context.clock.now(),
                   .timed = !byHand,
                   // A timer's event that went well without a line (the upload window passes every
                   // second) is written only after a failure; its listeners still learn of it.
                   .quiet = trigger == Trigger::Timer && ok && own.empty(),
                   .trigger = trigger,
                   .entries = own});
    if (ok) return RunEnd::Ran;
    return outcome->endingFailure() ? RunEnd::EndedByFailure : RunEnd::Failed;
}
} // namespace

RunEnd runFramed(Assistant& a, const Job& job, Trigger trigger) {
    RunEnd end = RunEnd::NotRun;
    const auto run = [&] {
        // Until the run's end; a run cut off is found by it at the next start. A timer's event,
        // which passes every second, keeps none.
        std::optional<RunMark> mark;
        if (trigger != Trigger::Timer) mark.emplace(a.context, job.name);
        end = framed(a, job, trigger);
    };
    // The scheduler tick has its system tables seen to already; --run opened them at its start.
    const bool ownTables = trigger == Trigger::Timer || trigger == Trigger::CatchUp || trigger == Trigger::HandOver;
    runGuarded(a.running, job.name, [&] {
        if (ownTables)
            withSystemTables(a, run);
        else
            run();
    });
    return end;
}

void schedulerTick(Assistant& a, const std::vector<Job>& jobs) {
    runGuarded(a.running, QStringLiteral("Timer1"), [&] {
        SchedulerWalk walk(a, jobs);
        while (const Job* job = walk.next())
            walk.ran(*job, runFramed(a, *job, Trigger::Schedule));
        walk.end();
    });
}

JobOutcome runJob(Assistant& a, const Job& job, Trigger trigger) {
    return runFramed(a, job, trigger) == RunEnd::Ran ? JobOutcome::Ran : JobOutcome::Failed;
}
