#pragma once

#include "jobs/activity.h"
#include "jobs/outcome.h"
#include "jobs/trigger.h"

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class Assistant;
class JobContext;
struct Job;
struct SchedulerState;
const std::vector<Job>& jobTable();

// The one frame every run of a job goes through, whatever started it (`trigger`):
//   guard          not while the job already runs on this thread (a box's nested event loop);
//   system tables  opened again first when the server dropped them (a worker's state);
//   safety net     what the data layer still throws past the run ends it as a Failure;
//   hold           the scheduler tick held while a job that asks for it runs (Job::holdsScheduler);
//   run            the job's run, or its timer's event (which may not run the job);
//   error line     a Failure that ended the run written as "[ label - date ] " + its text;
//   record         the end written to the history with the run's own entries (History::jobEnded),
//                  which the tray's standing and every other listener hear of.
// The guard: runs `work` unless `name` is already running in an outer frame of this thread (a
// nested event loop of a message box or notice); `running` holds the thread's running jobs. True
// when it ran.
bool runGuarded(QSet<QString>& running, const QString& name, const std::function<void()>& work);

enum class RunEnd {
    NotRun,         // the guard kept it out, or its timer's event had nothing to do
    Ran,            // ran and went well
    Failed,         // ran and failed; its lines say why
    EndedByFailure, // a Failure ended it; its error line is written
};
RunEnd runFramed(Assistant& a, const Job& job, Trigger trigger);

// Work on a worker's state that is no run of a job (an opening, a button's work): the system
// tables opened again first when they were lost, the same safety net (what the work did not catch
// is its error line), a connection the server dropped meanwhile noted for the next time.
void frameWork(Assistant& a, const std::function<void(Assistant&)>& work);

// "[ " + label (`tipp`) + " - " + date + " ] " + message: the error that ended a run or a tick.
Activity tickError(const JobContext& c, const SchedulerState& s, const QString& message);
// The same, as the list shows it.
QString tickErrorLine(const JobContext& c, const SchedulerState& s, const QString& message);

// One event of Timer1: the scheduler's walk (jobs/scheduler/tick.h) names each due schedule of
// `jobs` in turn, and each runs here through runFramed, so no frame of the walk sits under a run.
// Never inside itself (a job's message box runs a nested loop in which Timer1 may fire again).
void schedulerTick(Assistant& a, const std::vector<Job>& jobs = jobTable());

// One --run, alone (Trigger::Command) or handed to the resident program (Trigger::HandOver).
enum class JobOutcome { Ran, Failed };
JobOutcome runJob(Assistant& a, const Job& job, Trigger trigger = Trigger::Command);
