#pragma once

#include "jobs/assistant.h"

#include "jobs/jobtable.h"

#include <QDateTime>
#include <QString>
#include <vector>

// What one event of Timer1 (schedulerTick, jobs/run.h) finds due: the settings row, the
// credentials and the server's reach first, then the schedules of `jobs` (those of the job table,
// in its order; tests may pass their own) one at a time. It only decides; the run's frame runs
// each job it names.
class SchedulerWalk {
public:
    // Reads the settings row; an error there is the tick's error line and the walk is over.
    SchedulerWalk(Assistant& a, const std::vector<Job>& jobs);
    // The next job due this minute (a schedule late by less than a day says so first); nullptr
    // once the walk is over. An error that ends the walk is written as the tick's error line.
    const Job* next();
    // How the run of `job`, the last next() gave, ended: a Failure that ended it ends the walk.
    void ran(const Job& job, RunEnd end);
    // After the walk: a system connection the server dropped is opened again at the next tick.
    void end();

private:
    void endBy(const Failure& f);

    Assistant& a;
    const std::vector<Job>& jobs;
    std::size_t index = 0;
    QDateTime now;
    QDateTime since;
    QString heldBy;
    bool settingsUnread = false;
    qsizetype linesBefore;
    bool over = false;
};

// The maintenance action; it does no work and never fails.
Outcome duzenle(const JobContext& c);
