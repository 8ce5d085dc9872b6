#pragma once

#include "jobs/jobtimer.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct Job;

// The timers of the resident program: Timer1 of the scheduler tick and one timer per timer entry
// of the job table, looked up by the job's name. Made on the resident thread; the workers' states
// share them.
class JobTimers {
public:
    explicit JobTimers(const std::vector<Job>& jobs);

    // Makes the timer of a timer entry that has none yet (a table other than the program's).
    void add(const Job& job);
    // The timer of the job `name`; throws std::out_of_range for a job without one.
    JobTimer& of(const QString& name);

    JobTimer Timer1;

private:
    std::mutex lock;
    std::map<QString, std::unique_ptr<JobTimer>> byJob;
};
