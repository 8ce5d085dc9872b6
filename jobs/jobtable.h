#pragma once

#include "jobs/outcome.h"
#include "jobs/run.h"

#include <QString>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

class Assistant;

// A timer's event: the outcome of the run it made, or nothing when it had nothing to do this time
// (not its minute, a window not open). A handler that never runs a job may return nothing at all.
class TimerEvent {
public:
    TimerEvent() = default;
    template <class F>
    requires std::invocable<F&, Assistant&> TimerEvent(F f) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, Assistant&>>)
            handler = [f = std::move(f)](Assistant& a) mutable -> std::optional<Outcome> {
                f(a);
                return std::nullopt;
            };
        else
            handler = std::move(f);
    }
    explicit operator bool() const { return bool(handler); }
    std::optional<Outcome> operator()(Assistant& a) const { return handler(a); }

private:
    std::function<std::optional<Outcome>(Assistant&)> handler;
};

// One job of the assistant. Every caller (the command line, --help, --run, the scheduler and the
// resident program) reads the same table, so adding a job is one entry in jobtable.cpp.
struct Job {
    QString name;    // the --run name
    QString summary; // one line of --help
    // One run as --run makes it, its timer's time-of-day and window conditions counted as met.
    // FailedAndReported when the run ended with an error (a company failed); exit status 3. A
    // Failure (Then::EndRun) when an error ended the run before its end: the frame writes its
    // text as the tick's error line, exit status 3 too.
    std::function<Outcome(Assistant&)> run;

    // Started by a calendar schedule of the settings row: the switch column and the schedule's
    // prefix ("y_", "dg_", "d_"). The scheduler tick calls `run` when due, in table order.
    QString scheduleSwitch;
    QString schedulePrefix;
    // Called by the tick when the schedule is switched on but not due this minute.
    std::function<void(Assistant&)> notDue;
    // The minute the job's last run ended in, kept in its own state: the schedule runs it once in
    // its minute, and a run by hand neither counts as that run nor stands for it.
    std::function<QString*(Assistant&)> minuteMark;
    // The scheduler tick is held while the job runs.
    bool holdsScheduler = false;
    // After the run however it ended (the copy off the machine after a backup), inside the same
    // frame; false fails a run that went well.
    std::function<bool(Assistant&)> afterRun;

    // Started by its own timer in the resident program, which makes one per such entry (named
    // `timer`, looked up by the job's name): each timeout calls `tick`.
    QString timer;
    TimerEvent tick;
    // The timer's interval, and whether the resident program starts it after the openings or
    // leaves it to the job (a window opening, an interval read from the settings row).
    int intervalMs = 0;
    enum class TimerStart { AtOpening, ByJob } timerStart = TimerStart::ByJob;

    // What the job works on. Jobs naming the same resource never run at once; a job without one
    // shares nothing but itself.
    QString resource;

    // Once when the resident program has opened its main window, before the timers start.
    std::function<void(Assistant&)> opening;
};

const std::vector<Job>& jobTable();
const Job* findJob(const QString& name);

// Work started by the window: on the resident program's runner when it has one, else here
// (never inside itself). False when it was already waiting or running.
bool startWork(Assistant& a, const QString& name, const QString& resource, std::function<void(Assistant&)> work);
