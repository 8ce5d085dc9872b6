// Work off the caller's thread: a task's end, its cancel and the program's quit, which ends a
// deflate and a transfer under way within a bound and leaves nothing under the final name.
#include "base/executor.h"
#include "platform/archiver.h"
#include "platform/ftpclient.h"
#include "tests/support/ftpserver.h"
#include "tests/support/station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// Each test that quits leaves the program not quitting.
struct QuitReset {
    ~QuitReset() { Executor::resetQuit(); }
};

QString bigFile(const TempDir& dir, qint64 mib) {
    QString path = dir.file("buyuk.bak");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray chunk(1 << 20, '\0');
    for (qint64 i = 0; i < mib; ++i) {
        // Random bytes: deflate gains nothing and takes its time.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        f.write(chunk);
    }
    return path;
}
} // namespace

TEST(Executor, TasksEndCancelAndQuitAndCarryWhatTheyThrow) {
    const QuitReset reset;
    // A value, and a name while it runs.
    std::atomic<bool> release{false};
    Future<int> answer = Executor::run(QStringLiteral("answer"), [&](const StopToken&) {
        while (!release)
            QThread::msleep(2);
        return 42;
    });
    EXPECT_TRUE(Executor::running().contains("answer"));
    release = true;
    EXPECT_EQ(answer.get(), 42);
    EXPECT_FALSE(answer.valid());

    // A cancel reaches its own task only; what a task throws comes out of its wait.
    std::atomic<int> stopped{0};
    auto until = [&](const StopToken& stop) {
        while (!stop.stopRequested())
            QThread::msleep(2);
        ++stopped;
    };
    Task a = Executor::start(QStringLiteral("a"), until), b = Executor::start(QStringLiteral("b"), until);
    a.cancel();
    a.wait();
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(b.done());
    Task thrower = Executor::start(QStringLiteral("thrower"), [](const StopToken&) { throw std::runtime_error("x"); });
    EXPECT_THROW(thrower.wait(), std::runtime_error);

    // The quit stops every task, and one started after it at once.
    Executor::quit();
    b.wait();
    EXPECT_EQ(stopped, 2);
    Task late = Executor::start(QStringLiteral("late"), until);
    late.wait();
    EXPECT_EQ(stopped, 3);
    EXPECT_TRUE(Executor::waitIdle(std::chrono::seconds(5)));
}

// A quit makes the calls that stand at that moment, once, off the quitting thread: not one whose
// holder went before, not again for a second request, and a cut-off's only when its bound runs out.
TEST(Executor, AQuitMakesTheStandingCallsOnce) {
    const QuitReset reset;
    std::atomic<int> made{0}, ended{0}, cut{0};
    {
        const Executor::QuitCall before([&] { ++ended; });
    }
    const Executor::QuitCall standing([&] { ++made; });
    const Executor::QuitCall atCutOff([&] { ++cut; }, Executor::QuitCall::When::CutOff);
    std::atomic<int> late{0};
    Executor::quit();
    // Stood up after the request, before the quit's thread makes its calls: the quit's own work.
    const Executor::QuitCall afterTheQuit([&] { ++late; });
    Executor::quit();
    // Made on a thread of the quit's own, which ends by itself.
    EXPECT_TRUE(Executor::waitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(late, 0) << "what starts after the quit is not cancelled under way";
    EXPECT_EQ(cut, 0) << "what is worth finishing is not stopped at the quit's start";
    Executor::cutOff();
    Executor::cutOff();
    EXPECT_TRUE(Executor::waitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(made, 1);
}

TEST(Executor, WaitIdleIsBoundedByWhatStillRuns) {
    std::atomic<bool> release{false};
    Task stuck = Executor::start(QStringLiteral("stuck"), [&](const StopToken&) {
        while (!release)
            QThread::msleep(2); // a call that takes no notice of the quit
    });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Executor::waitIdle(std::chrono::milliseconds(300)));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(Executor::running(), QStringList{"stuck"});
    release = true;
}

TEST(Executor, AQuitDuringADeflateEndsItAndNoArchiveAppears) {
    const QuitReset reset;
    TempDir dir;
    const QString file = bigFile(dir, 192);
    ZipArchiver archiver(2);
    std::atomic<bool> added{true};
    QElapsedTimer t;
    Task zip = Executor::start(QStringLiteral("test zip"), [&](const StopToken&) {
        added = archiver.addFile(dir.file("buyuk"), file).has_value();
    });
    QThread::msleep(150);
    t.start();
    Executor::quit();
    zip.wait();
    EXPECT_LT(t.elapsed(), 3000) << "the deflate ended at its next block";
    EXPECT_FALSE(added);
    EXPECT_FALSE(QFileInfo::exists(dir.file("buyuk.zip")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"buyuk.bak"})
        << "no temporary archive stays behind";
}

TEST(Executor, AQuitDuringATransferEndsItAndNothingHasTheFinalName) {
    const QuitReset reset;
    TempDir local, served;
    FtpServer server(served.path());
    server.stop();
    server.setRate(20000);
    server.start();
    const QString file = local.file("A1.zip");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8 << 20, 'x')); // more than the sockets' buffers hold
    }
    FtpLogin login;
    login.server = "127.0.0.1";
    login.user = server.user();
    login.password = server.password();
    login.port = server.port();
    login.connectTimeout = 5;
    login.stallTimeout = 30;
    FtpResult r;
    Task put =
        Executor::start(QStringLiteral("test put"), [&](const StopToken&) { r = ftp::put(login, file, "A1.zip"); });
    QThread::msleep(1500);
    QElapsedTimer t;
    t.start();
    Executor::quit();
    put.wait();
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(QFileInfo::exists(served.file("A1.zip"))) << "a transfer cut off never has the real name";
}
