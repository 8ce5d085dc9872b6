// The timetable without a window: intervals, the opening steps before the timers, and a job's
// handler that other timers interrupt through a nested loop but that never runs inside itself.
#include "jobs/assistant.h"
#include "jobs/jobtable.h"
#include "jobs/timetable.h"

#include "tests/support/core_app.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Rig {
    Rig() { coreApp(); }
    QTemporaryDir root;
    RecordingPrompter prompter;
    FakeClock clock;
    Assistant a{Paths(root.path()), InstallSettings(), prompter, clock};
};

// Runs the event loop as a message box would, for `ms`.
void nestedLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

TEST(Timetable, IntervalsAndTheOpeningBeforeTheTimers) {
    Rig r;
    bool timersRanAtOpening = false;
    std::vector<Job> jobs = jobTable();
    for (Job& j : jobs)
        j.opening = [&](Assistant& a) {
            timersRanAtOpening |= a.Timer1().isActive() || a.timer("filedone").isActive();
        };
    startTimetable(r.a, jobs);
    stopTimetable(r.a, {});
    EXPECT_FALSE(timersRanAtOpening);
    struct Case {
        JobTimer* timer;
        int interval;
        bool active;
    } cases[] = {{&r.a.timer("filedone"), 5000, true},
                 {&r.a.timer("export"), 1000, false},
                 {&r.a.timer("import"), 1000, false},
                 {&r.a.timer("exeyenileme"), 900000, true},
                 {&r.a.timer("kredibakiye"), 0, false}};
    EXPECT_EQ(r.a.Timer1().interval(), 10000);
    for (const Case& c : cases) {
        EXPECT_EQ(c.timer->interval(), c.interval) << c.timer->qtimer()->objectName().toStdString();
        EXPECT_EQ(c.timer->isActive(), c.active) << c.timer->qtimer()->objectName().toStdString();
    }
    stopTimetable(r.a, jobs);
}

TEST(Timetable, AHandlerInANestedLoopLetsOtherTimersRunButNotItself) {
    Rig r;
    int fileTicks = 0, inner = 0, renewalTicks = 0;
    bool insideFile = false;
    const std::vector<Job> jobs = {
        {.name = "filedone",
         .timer = "filedone",
         .tick =
             [&](Assistant&) {
                 ++fileTicks;
                 insideFile = true;
                 nestedLoop(200); // a message box on screen
                 insideFile = false;
             },
         .intervalMs = 10,
         .timerStart = Job::TimerStart::AtOpening},
        {.name = "exeyenileme",
         .timer = "exeyenileme",
         .tick =
             [&](Assistant&) {
                 ++renewalTicks;
                 inner += insideFile;
             },
         .intervalMs = 10,
         .timerStart = Job::TimerStart::AtOpening},
    };
    startTimetable(r.a, jobs);
    r.a.Timer1().stop(); // no station here
    QElapsedTimer t;
    t.start();
    while (fileTicks == 0 || insideFile || t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    r.a.timer("filedone").stop();
    r.a.timer("exeyenileme").stop();
    // Over 200 ms at 10 ms intervals: one handler run holding the timer off, the other many times.
    EXPECT_LE(fileTicks, 2);
    EXPECT_GT(inner, 3) << "other timers fire while the box is on screen";
    EXPECT_GT(renewalTicks, inner - 1);
    EXPECT_TRUE(r.a.running.isEmpty());
}

// A timer job needs only its table entry: the timetable makes its timer, named by the entry and
// found by the job's name; a worker's state reaches the same timer; a job without one has none.
TEST(Timetable, ATableEntryAloneMakesItsTimer) {
    Rig r;
    int ticks = 0;
    const std::vector<Job> jobs = {{.name = "temizle",
                                    .timer = "tmr_temizle",
                                    .tick = [&](Assistant&) { ++ticks; },
                                    .intervalMs = 10,
                                    .timerStart = Job::TimerStart::AtOpening}};
    startTimetable(r.a, jobs);
    r.a.Timer1().stop(); // no station here
    JobTimer& t = r.a.timer("temizle");
    EXPECT_EQ(t.qtimer()->objectName(), "tmr_temizle");
    EXPECT_EQ(t.interval(), 10);
    EXPECT_NE(&t, &r.a.timer("filedone")) << "its own, beside the program's";
    Assistant worker(r.a, r.prompter);
    EXPECT_EQ(worker.timer("temizle").qtimer(), t.qtimer());
    QElapsedTimer e;
    e.start();
    while (ticks == 0 && e.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_GT(ticks, 0);
    stopTimetable(r.a, jobs);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(r.a.timers->has("yedekle")) << "a scheduled job has no timer";
}
