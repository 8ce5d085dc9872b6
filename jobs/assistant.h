#pragma once

#include "jobs/backup/backupstate.h"
#include "jobs/credit/creditstate.h"
#include "jobs/integration/integrationstate.h"
#include "jobs/jobcontext.h"
#include "jobs/jobtimers.h"
#include "jobs/scheduler/schedulerstate.h"
#include "jobs/systemtables.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

// The state of one thread that runs jobs: the context every job gets, the system tables, the
// job states and the timers. Owned by the resident program and lent to the window; tests build
// it alone. A job takes only the parts it touches, named by its entry in the job table.
class Assistant : public QObject {
    Q_OBJECT
public:
    Assistant(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock, QObject* parent = nullptr);
    // The state a worker thread of the resident program runs its jobs on: the same context and
    // timers; `prompter` carries its prompts to the window's thread. Its connections are its own,
    // opened on the worker's thread.
    Assistant(Assistant& resident, Prompter& prompter);
    ~Assistant() override;

    // What every job gets: paths, settings, prompts, clock, credentials, the activity list.
    JobContext context;

    // The system tables of this thread, with their connection.
    SystemTables tables;

    // The jobs' own fields, this thread's.
    SchedulerState scheduler;
    BackupState backup;
    IntegrationState integration;
    CreditState credit;

    // Jobs and timer handlers running now, in this frame or an outer one (see runGuarded).
    QSet<QString> running;

    // Where work the window starts (a button) runs: the resident program's runner when it has one
    // (see startWork).
    std::function<bool(const QString& name, const QString& resource, std::function<void(Assistant&)> work)> runWork;

    // The resident program's timers, shared with every worker's state.
    std::shared_ptr<JobTimers> timers;
    JobTimer& Timer1() const { return timers->Timer1; }
    // The timer of the timer job `name` (see JobTimers::of).
    JobTimer& timer(const QString& name) const { return timers->of(name); }

Q_SIGNALS:
    void lineAdded(const QString& line);
    // The window's drawing held (true) and released (false) around work that changes much at once.
    void drawingHeld(bool held);
};
