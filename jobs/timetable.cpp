/*
 * Connects the timers of the resident program to their work and starts them. Timeouts and opening
 * steps pass through the local start function, which hands them to the runner or, without one,
 * calls frameWork directly. The connections are made first, then the opening steps are started,
 * then the timers, Timer1 ahead of the jobs' own.
 */
#include "jobs/timetable.h"

#include "jobs/assistant.h"
#include "jobs/run.h"
#include "jobs/runner.h"
#include "jobs/scheduler/tick.h"

#include <functional>

namespace {
// The settings row's online flag is what the scheduled jobs share.
const QString scheduleResource = QStringLiteral("settings");

void timerEvent(Assistant& a, const Job* job) {
    runFramed(a, *job, Trigger::Timer);
}
} // namespace

void startTimetable(Assistant& a, const std::vector<Job>& jobs, Runner* runner) {
    auto start = [&a, runner](const QString& name, const QString& resource, std::function<void(Assistant&)> work) {
        if (runner)
            runner->startOnce(name, resource, std::move(work));
        else
            frameWork(a, work);
    };

    using std::placeholders::_1;
    // 10000 ms gives about six events a minute, so a schedule's minute normally comes up more than
    // once; SchedulerWalk::next skips a job whose minuteMark already holds that minute.
    a.Timer1().setInterval(10000);
    // Bound, not wrapped: the timetable only starts the work and is no frame of its run.
    QObject::connect(a.Timer1().qtimer(), &QTimer::timeout, &a, [start, &jobs] {
        start(QStringLiteral("Timer1"), scheduleResource, std::bind(&schedulerTick, _1, std::cref(jobs)));
    });
    for (const Job& job : jobs) {
        if (job.timer.isEmpty() || !job.tick) continue;
        // The connection keeps this pointer into jobs, so the vector must not reallocate while the
        // timers are connected.
        const Job* j = &job;
        a.timers->add(job);
        a.timer(job.name).setInterval(job.intervalMs);
        QObject::connect(a.timer(job.name).qtimer(), &QTimer::timeout, &a,
                         [start, j] { start(j->name, j->resource, std::bind(&timerEvent, _1, j)); });
    }
    for (const Job& job : jobs)
        if (job.opening) start(job.name, job.resource, job.opening);

    a.Timer1().start();
    for (const Job& job : jobs)
        if (!job.timer.isEmpty() && job.timerStart == Job::TimerStart::AtOpening) a.timer(job.name).start();
}

void stopTimetable(Assistant& a, const std::vector<Job>& jobs) {
    a.Timer1().stop();
    for (const Job& job : jobs)
        if (!job.timer.isEmpty() && job.tick) a.timer(job.name).stop();
}
