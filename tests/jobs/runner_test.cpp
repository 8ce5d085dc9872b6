// The worker threads: resources apart run side by side, one resource in order, a timer's handler
// never twice at once, a handed-over job after what runs, and the resident thread free meanwhile.
#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/jobtable.h"
#include "jobs/run.h"
#include "jobs/runner.h"
#include "tests/support/qtprint.h"
#include "vcxler/failure.h"

#include "tests/support/core_app.h"
#include "tests/support/spin.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>

#include <gtest/gtest.h>

namespace {

// Starts jobs on the runner from the test's own thread and holds them at known points with atomic
// flags, so the test can look at what else runs meanwhile. startOnce takes a handler's name and
// the resource it needs; hand takes a Job with one callback for its lines and one for its result;
// spin waits until a condition holds. Member order in Rig matters: the assistant is built from the
// root, prompter and clock, the runner from the assistant, and they are destroyed in reverse.
struct Rig {
    Rig() { coreApp(); }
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
    // Counts its start before it waits, so a second start would show in uploads even while the
    // first is held.
    auto upload = [&](Assistant&) {
        ++uploads;
        while (!release)
            QThread::msleep(5); // a transfer that trickles
    };
    ASSERT_TRUE(r.runner.startOnce("export", "integration", upload));
    EXPECT_FALSE(r.runner.startOnce("export", "integration", upload)) << "a timer never starts its handler twice";
    r.runner.startOnce("Timer1", "settings", [&](Assistant&) { ++backups; });
    // The count rises inside the job, before the runner marks the handler free, so both conditions
    // are waited for; the count alone could leave busy("Timer1") still true below.
    const qint64 worst = spin([&] { return backups == 1 && !r.runner.busy("Timer1"); });
    EXPECT_EQ(backups, 1) << "another resource is not held";
    EXPECT_LT(worst, 200) << "the resident thread answers while a job is stalled";
    EXPECT_TRUE(r.runner.busy("export"));
    EXPECT_FALSE(r.runner.busy("Timer1"));
    release = true;
    spin([&] { return !r.runner.busy("export"); });
    EXPECT_EQ(uploads, 1);
    // release stays true, so this second run ends by itself.
    EXPECT_TRUE(r.runner.startOnce("export", "integration", upload)) << "free again once ended";
    // The job holds references to locals declared after the rig, which are destroyed before the
    // runner is, so it must have ended before the test returns.
    r.runner.finish();
    EXPECT_EQ(uploads, 2) << "finish lets what was started reach its end";
}

TEST(Runner, HandedOverJobWaitsForItsResourceAndTapsOnlyItsLines) {
    Rig r;
    std::atomic<bool> release{false};
    r.runner.startOnce("Timer1", "settings", [&](Assistant& a) {
        a.context.addLine("tick begins");
        while (!release)
            QThread::msleep(5);
        a.context.addLine("tick ends");
    });
    // Runs on another resource while the settings job is held; its line reaches the shared log but
    // must not reach the tap.
    r.runner.startOnce("export", "integration", [&](Assistant& a) { a.context.addLine("upload line"); });
    // Names the same resource as Timer1's job, which is what makes it wait.
    const Job job{.name = "yedekle",
                  .run = [](Assistant& a) -> Outcome {
                      a.context.addLine("backup line");
                      return Outcome::Ran;
                  },
                  .resource = "settings"};
    QStringList tapped;
    QMutex tapMutex;
    std::optional<bool> result;
    // The tap may be called from a worker thread, hence the mutex around the list.
    r.runner.hand(
        job,
        [&](const Activity& e) {
            QMutexLocker lock(&tapMutex);
            tapped << activityLine(e);
        },
        [&](bool ran) { result = ran; });
    // The upload line shows that the workers are running, so the empty result below means waiting
    // and not a runner that has yet to start.
    spin([&] { return r.a.context.lines().contains("upload line"); });
    // This tests whether the optional holds a value, not the value itself, which is checked
    // further down.
    EXPECT_FALSE(result) << "waits while the scheduled run holds the settings row";
    release = true;
    spin([&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    EXPECT_EQ(tapped, QStringList{"backup line"});
    const QStringList lines = r.a.context.lines();
    EXPECT_LT(lines.indexOf("tick ends"), lines.indexOf("backup line")) << "runs after, never beside it";
}

TEST(Runner, WorkThatThrowsLeavesItsLineAndTheThreadGoesOn) {
    Rig r;
    r.runner.startOnce("filedone", "integration", [](Assistant&) { throw DbError(0, "tablo yok"); });
    bool after = false;
    // Takes the same resource as the job that threw, so it can run only if the exception neither
    // ended the worker nor left the resource taken.
    r.runner.startOnce("export", "integration", [&](Assistant&) { after = true; });
    spin([&] { return !r.runner.busy("export"); });
    EXPECT_TRUE(after);
    ASSERT_FALSE(r.a.context.lines().isEmpty());
    // The exception's own text closes the line, after a bracketed prefix.
    EXPECT_TRUE(r.a.context.lines().first().endsWith("] tablo yok")) << r.a.context.lines().first().toStdString();
}

// A failed run's end names the run's own first error line, though another worker wrote one while
// it ran; a run handed over by --run sends back only its lines and is told by its own too.
TEST(Runner, AFailedRunIsToldByItsOwnErrorLineNotAnotherWorkers) {
    Rig r;
    History* h = History::attach(r.a.context, false);
    QMutex endsMutex;
    QStringList ends;
    // With a direct connection the lambda runs at once on the thread that emits the signal, which
    // may be a worker, so the list is guarded.
    QObject::connect(
        h, &History::jobEnded, h,
        [&](const JobEnd& e) {
            QMutexLocker lock(&endsMutex);
            ends << e.job + ": " + e.firstError;
        },
        Qt::DirectConnection);
    // Hands the turn between the two jobs: 1 means the backup has written its success line and
    // waits, 2 means the upload has written its failure. The log therefore always has the other
    // worker's error before the backup's own, the order in which a search of the shared log would
    // pick the wrong one.
    std::atomic<int> step{0};
    const Job backup{.name = "yedekle",
                     .run = [&](Assistant& a) -> Outcome {
                         a.context.addLine("[07/03/2026 ] ABC veritabanı yedeklendi.");
                         step = 1;
                         while (step != 2)
                             QThread::msleep(2); // the upload fails meanwhile
                         a.context.addLine("[07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu");
                         // Reaches the handed-over run's result callback as false, checked at the
                         // end.
                         return Outcome::FailedAndReported;
                     },
                     .resource = "settings"};
    const auto uploadFails = [&](Assistant& a) {
        a.context.addLine("[07/03/2026 ] A1.zip gönderilemedi: bağlantı yok");
        step = 2;
    };

    // As the schedule runs it.
    r.runner.startOnce("yedekle", "settings", [&](Assistant& a) { runFramed(a, backup, Trigger::Schedule); });
    // The upload may start only once the backup is under way, or its line would fall before the
    // run and prove nothing.
    spin([&] { return step == 1; });
    r.runner.startOnce("export", "integration", uploadFails);
    spin([&] { return !r.runner.busy("yedekle"); });

    // As --run hands it over.
    step = 0;
    QStringList tapped;
    QMutex tapMutex;
    std::optional<bool> result;
    r.runner.hand(
        backup,
        [&](const Activity& e) {
            QMutexLocker lock(&tapMutex);
            tapped << activityLine(e);
        },
        [&](bool ran) { result = ran; });
    spin([&] { return step == 1; });
    r.runner.startOnce("export", "integration", uploadFails);
    spin([&] { return result.has_value(); });

    // One end from the scheduled run and one from the handed-over run. Each names the second line
    // the backup wrote, because the first reports a success.
    EXPECT_EQ(ends, (QStringList{"yedekle: [07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu",
                                 "yedekle: [07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu"}));
    EXPECT_EQ(tapped, (QStringList{"[07/03/2026 ] ABC veritabanı yedeklendi.",
                                   "[07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu"}));
    EXPECT_EQ(r.a.context.lines().count("[07/03/2026 ] A1.zip gönderilemedi: bağlantı yok"), 2)
        << "both uploads wrote theirs";
    EXPECT_FALSE(*result);
}
