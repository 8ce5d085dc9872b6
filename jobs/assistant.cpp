#include "jobs/assistant.h"

#include "jobs/jobtable.h"

Assistant::Assistant(Paths paths, InstallSettings install, Prompter& prompter, Clock& clock, QObject* parent)
    : QObject(parent), context(std::move(paths), std::move(install), prompter, clock, std::make_shared<ActivityLog>()),
      timers(std::make_shared<JobTimers>(jobTable())) {
    // Lines made on a worker reach this thread's receivers in order, queued.
    connect(&context.activityLog(), &ActivityLog::lineAdded, this, &Assistant::lineAdded);
    credit.holdDrawing = [this](bool held) { Q_EMIT drawingHeld(held); };
}

Assistant::Assistant(Assistant& resident, Prompter& prompter)
    : context(resident.context, prompter), scheduler(resident.scheduler), timers(resident.timers) {
    // The worker that runs the push sees what the opening found in the company list.
    credit.kbakiye = resident.credit.kbakiye;
    credit.holdDrawing = [this](bool held) { Q_EMIT drawingHeld(held); };
}

Assistant::~Assistant() = default;
