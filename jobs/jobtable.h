#pragma once

#include "vcxler/failure.h"

#include "jobs/runguard.h"
#include "jobs/trigger.h"

#include <QString>
#include <functional>
#include <vector>

class Assistant;

// One job of the assistant. Every caller (the command line, --help, --run, the scheduler and the
// resident program) reads the same table, so adding a job is one entry in jobtable.cpp.
struct Job {
    QString name;    // the --run name
    QString summary; // one line of --help
    // One run as --run makes it, its timer's time-of-day and window conditions counted as met.
    // False when the run ended with an error (a company failed); exit status 3. A Failure
    // (Then::EndRun) when an error ended the run before its end: the frame writes its text as the
    // tick's error line, exit status 3 too. A run returning a plain bool fits as it is.
    std::function<Result<bool>(Assistant&)> run;

    // Started by a calendar schedule of the settings row: the switch column and the schedule's
    // prefix ("y_", "dg_", "d_"). The scheduler tick calls `run` when due, in table order.
    QString scheduleSwitch;
    QString schedulePrefix;
    // Called by the tick when the schedule is switched on but not due this minute.
    std::function<void(Assistant&)> notDue;

    // Started by its own timer in the resident program, which makes one per such entry (named
    // `timer`, looked up by the job's name): each timeout calls `tick`.
    QString timer;
    std::function<void(Assistant&)> tick;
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

// The job's run as every frame makes it: what the data layer still throws out of it ends the run
// as a Failure, as one the run returns would.
[[nodiscard]] Result<bool> runEntry(Assistant& a, const Job& job);

// One --run: the job's run, errors that end it written as the tick's error line.
enum class JobOutcome { Ran, Failed };
JobOutcome runJob(Assistant& a, const Job& job, Trigger trigger = Trigger::Command);
