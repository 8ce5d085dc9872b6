#include "jobs/jobtimers.h"

#include "jobs/jobtable.h"

JobTimers::JobTimers(const std::vector<Job>& jobs) {
    Timer1.setObjectName(QStringLiteral("Timer1"));
    for (const Job& job : jobs)
        add(job);
}

void JobTimers::add(const Job& job) {
    if (job.timer.isEmpty()) return;
    const std::lock_guard held(lock);
    // operator[] inserts an empty pointer for a new name; a filled one is kept, as others may
    // already refer to that timer.
    std::unique_ptr<JobTimer>& t = byJob[job.name];
    if (t) return;
    t = std::make_unique<JobTimer>();
    t->setObjectName(job.timer);
}

bool JobTimers::has(const QString& name) {
    const std::lock_guard held(lock);
    return byJob.contains(name);
}

JobTimer& JobTimers::of(const QString& name) {
    const std::lock_guard held(lock);
    std::unique_ptr<JobTimer>& t = byJob[name];
    // A name without a timer entry gets a stopped timer of its own: nothing starts it by itself.
    if (!t) {
        t = std::make_unique<JobTimer>();
        t->setObjectName(name);
    }
    return *t;
}
