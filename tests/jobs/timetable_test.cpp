// The timetable without a window: intervals, the opening steps before the timers, and a job's
// handler that other timers interrupt through a nested loop but that never runs inside itself.
#include "jobs/assistant.h"
#include "jobs/timetable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? QCoreApplication::instance()
                                                               : new QCoreApplication(argc, argv);
    return *a;
}

struct Rig {
    Rig() { app(); }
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
    bool timersRanAtOpening = true;
    const std::vector<Job> jobs = {{.name = "x", .opening = [&](Assistant& a) {
                                        timersRanAtOpening = a.Timer1.isActive() || a.filedone.isActive();
                                    }}};
    startTimetable(r.a, jobs);
    EXPECT_FALSE(timersRanAtOpening);
    struct Case {
        QTimer* timer;
        int interval;
        bool active;
    } cases[] = {{&r.a.Timer1, 10000, true},     {&r.a.filedone, 5000, true},   {&r.a.ftp_exp, 1000, false},
                 {&r.a.ftp_imp, 1000, false},    {&r.a.exeyenileme, 900000, true}, {&r.a.tmr_kredibakiye, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.timer->interval(), c.interval) << c.timer->objectName().toStdString();
        EXPECT_EQ(c.timer->isActive(), c.active) << c.timer->objectName().toStdString();
    }
}

TEST(Timetable, AHandlerInANestedLoopLetsOtherTimersRunButNotItself) {
    Rig r;
    int fileTicks = 0, inner = 0, renewalTicks = 0;
    bool insideFile = false;
    const std::vector<Job> jobs = {
        {.name = "filedone", .timer = &Assistant::filedone, .tick = [&](Assistant&) {
             ++fileTicks;
             insideFile = true;
             nestedLoop(200); // a message box on screen
             insideFile = false;
         }},
        {.name = "exeyenileme", .timer = &Assistant::exeyenileme, .tick = [&](Assistant&) {
             ++renewalTicks;
             inner += insideFile;
         }},
    };
    startTimetable(r.a, jobs);
    r.a.Timer1.stop(); // no station here
    r.a.filedone.setInterval(10);
    r.a.exeyenileme.setInterval(10);
    QElapsedTimer t;
    t.start();
    while (fileTicks == 0 || insideFile || t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    r.a.filedone.stop();
    r.a.exeyenileme.stop();
    // Over 200 ms at 10 ms intervals: one handler run holding the timer off, the other many times.
    EXPECT_LE(fileTicks, 2);
    EXPECT_GT(inner, 3) << "other timers fire while the box is on screen";
    EXPECT_GT(renewalTicks, inner - 1);
    EXPECT_TRUE(r.a.running.isEmpty());
}
