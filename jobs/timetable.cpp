#include "jobs/timetable.h"

#include "jobs/assistant.h"
#include "jobs/history/jobrun.h"
#include "jobs/scheduler/tick.h"

void startTimetable(Assistant& a, const std::vector<Job>& jobs) {
    a.Timer1.setInterval(10000);
    a.filedone.setInterval(5000);
    a.ftp_exp.setInterval(1000);
    a.ftp_imp.setInterval(1000);
    a.exeyenileme.setInterval(900000);

    QObject::connect(&a.Timer1, &QTimer::timeout, &a, [&a, &jobs] { schedulerTick(a, jobs); });
    for (const Job& job : jobs) {
        if (!job.timer || !job.tick)
            continue;
        const Job* j = &job;
        QObject::connect(&(a.*job.timer), &QTimer::timeout, &a,
                         [&a, j] { runGuarded(a, j->name, [&] { tickRecorded(a, *j); }); });
    }
    for (const Job& job : jobs)
        if (job.opening)
            runGuarded(a, job.name, [&] { job.opening(a); });

    a.Timer1.start();
    a.filedone.start();
    a.exeyenileme.start();
    // ftp_exp, ftp_imp and tmr_kredibakiye stay off until a job starts them.
}
