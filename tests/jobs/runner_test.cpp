// The worker threads: resources apart run side by side, one resource in order, a timer's handler
// never twice at once, a handed-over job after what runs, and the resident thread free meanwhile.
#include "jobs/assistant.h"
#include "jobs/jobtable.h"
#include "jobs/runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *a;
}

// Runs this thread's events until `done` or `ms` passed; the longest wait for a 0 ms timer meanwhile.
qint64 spin(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer total;
    total.start();
    qint64 worst = 0;
    while (!done() && total.elapsed() < ms) {
        QElapsedTimer one;
        one.start();
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        while (!fired)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        worst = std::max(worst, one.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return worst;
}

struct Rig {
    Rig() { app(); }
    QTemporaryDir root;
    RecordingPrompter prompter;
    FakeClock clock;
    Assistant a{Paths(root.path()), InstallSettings(), prompter, clock};
    Runner runner{a, prompter};
};
} // namespace

TEST(Runner, AStalledResourceHoldsOnlyItselfAndNeverRunsTwice) {
    Rig r;
    std::atomic<bool> release{false};
    std::atomic<int> uploads{0}, backups{0};
    auto upload = [&](Assistant&) {
        ++uploads;
        while (!release)
            QThread::msleep(5); // a transfer that trickles
    };
    ASSERT_TRUE(r.runner.startOnce("export", "integration", upload));
    EXPECT_FALSE(r.runner.startOnce("export", "integration", upload)) << "a timer never starts its handler twice";
    r.runner.startOnce("Timer1", "settings", [&](Assistant&) { ++backups; });
    const qint64 worst = spin([&] { return backups == 1 && !r.runner.busy("Timer1"); });
    EXPECT_EQ(backups, 1) << "another resource is not held";
    EXPECT_LT(worst, 200) << "the resident thread answers while a job is stalled";
    EXPECT_TRUE(r.runner.busy("export"));
    EXPECT_FALSE(r.runner.busy("Timer1"));
    release = true;
    spin([&] { return !r.runner.busy("export"); });
    EXPECT_EQ(uploads, 1);
    EXPECT_TRUE(r.runner.startOnce("export", "integration", upload)) << "free again once ended";
    r.runner.finish();
    EXPECT_EQ(uploads, 2) << "finish lets what was started reach its end";
}

TEST(Runner, HandedOverJobWaitsForItsResourceAndTapsOnlyItsLines) {
    Rig r;
    std::atomic<bool> release{false};
    r.runner.startOnce("Timer1", "settings", [&](Assistant& a) {
        a.addLine("tick begins");
        while (!release)
            QThread::msleep(5);
        a.addLine("tick ends");
    });
    r.runner.startOnce("export", "integration", [&](Assistant& a) { a.addLine("upload line"); });
    const Job job{.name = "yedekle",
                  .run =
                      [](Assistant& a) {
                          a.addLine("backup line");
                          return true;
                      },
                  .resource = "settings"};
    QStringList tapped;
    QMutex tapMutex;
    std::optional<bool> result;
    r.runner.hand(
        job,
        [&](const QString& line) {
            QMutexLocker lock(&tapMutex);
            tapped << line;
        },
        [&](bool ran) { result = ran; });
    spin([&] { return r.a.lines().contains("upload line"); });
    EXPECT_FALSE(result) << "waits while the scheduled run holds the settings row";
    release = true;
    spin([&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    EXPECT_EQ(tapped, QStringList{"backup line"});
    const QStringList lines = r.a.lines();
    EXPECT_LT(lines.indexOf("tick ends"), lines.indexOf("backup line")) << "runs after, never beside it";
}

TEST(Runner, WorkThatThrowsLeavesItsLineAndTheThreadGoesOn) {
    Rig r;
    r.runner.startOnce("filedone", "integration", [](Assistant&) { throw DbError(0, "tablo yok"); });
    bool after = false;
    r.runner.startOnce("export", "integration", [&](Assistant&) { after = true; });
    spin([&] { return !r.runner.busy("export"); });
    EXPECT_TRUE(after);
    ASSERT_FALSE(r.a.lines().isEmpty());
    EXPECT_TRUE(r.a.lines().first().endsWith("] tablo yok")) << r.a.lines().first().toStdString();
}
