#pragma once

#include <QDateTime>
#include <QString>

// What the scheduler tick keeps for its error lines, one per thread that runs jobs.
struct SchedulerState {
    // The label of the tick's error lines: the job that runs on this thread names itself here.
    QString tipp;
    // The time of the last tick on this thread, and what held the thread since (a job the tick
    // ran, or work of the runner): a schedule's minute that passed meanwhile runs late, and says why.
    QDateTime lastTick;
    QString heldBy;
    // A tick since then could not read the settings (the server out of reach, a table broken).
    bool settingsUnread = false;
};
