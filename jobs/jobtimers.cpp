/*
 * Makes one timer for each job that names one and files it under the job's name; entries are never
 * removed, so a reference from of() stays good as long as this object lives.
 */
#include "jobs/jobtimers.h"

#include "jobs/jobtable.h"

#include <stdexcept>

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

JobTimer& JobTimers::of(const QString& name) {
    const std::lock_guard held(lock);
    const auto found = byJob.find(name);
    if (found == byJob.end()) throw std::out_of_range("no timer for job " + name.toStdString());
    return *found->second;
}
