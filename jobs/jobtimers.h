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
    // Whether the job `name` has a timer of its own (a timer entry, or one `of` made).
    bool has(const QString& name);
    // The timer of the job `name`; made, stopped, for a job without a timer entry.
    JobTimer& of(const QString& name);

    JobTimer Timer1;

private:
    std::mutex lock;
    std::map<QString, std::unique_ptr<JobTimer>> byJob;
};
