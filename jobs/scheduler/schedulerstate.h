#pragma once

#include <QString>

// What the scheduler tick keeps for its error lines, one per thread that runs jobs.
struct SchedulerState {
    // The label of the tick's error lines: the job that runs on this thread names itself here.
    QString tipp;
};
