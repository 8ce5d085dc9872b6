// What follows a job's end in the resident program: the failure reaches a real mail server from
// the mail's own thread, and a dead server holds no job; a --run leaves what it could not send.
#include "app/notices.h"
#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "tests/support/filebytes.h"
#include "tests/support/smtpserver.h"
#include "tests/support/station.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {
int argc = 1;
char name[] = "notices_smtp_test";
char* argv[] = {name, nullptr};
QCoreApplication app(argc, argv);

struct Rig {
    TempDir root;
    RecordingPrompter prompter;
    SystemClock clock;
    std::unique_ptr<Assistant> a;
    explicit Rig(const SmtpTestServer& server) {
        InstallSettings s;
        s.stationName = "Merkez";
        s.mail.server = "127.0.0.1";
        s.mail.port = server.port();
        s.mail.tls = InstallSettings::Mail::Tls::None;
        s.mail.from = "r@x.example";
        s.mail.to = QStringList{"a@x.example"};
        s.ftpConnectTimeout = 2;
        s.ftpStallTimeout = 2;
        s.monitorFolder = root.file("izleme");
        a = std::make_unique<Assistant>(Paths(root.path()), s, prompter, clock);
    }
    size_t queued() const { return QDir(root.file("TervanVizedar/mail")).entryList({"*.mail"}, QDir::Files).size(); }
};

// The end of a run on a worker thread, as the runner records it.
void endOnWorker(History* h, const char* job, int status, const QString& error) {
    std::thread([&] {
        const QDateTime now = QDateTime::currentDateTime();
        h->record({.job = job,
                   .status = status,
                   .firstError = {},
                   .when = now,
                   .timed = true,
                   .quiet = false,
                   .trigger = Trigger::Timer,
                   .entries = {dayLine(Activity::Kind::Error, now, error)}});
    }).join();
}

bool spinUntil(const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}
} // namespace

TEST(RunNotices, AResidentFailureIsMailedFromItsOwnThreadAndASilentServerHoldsNothing) {
    SmtpTestServer silent(SmtpTestServer::Mode::Silent);
    Rig rig(silent);
    History* h = History::attach(rig.a->context, false);
    RunNotices notices(*rig.a, h, true);
    endOnWorker(h, "yedekle", 3, "ABC_2027 yedeklenemedi: disk dolu");
    // The event is taken on the resident program's thread; the send happens on the mail's own.
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(spinUntil([&] { return rig.queued() == 1; }));
    EXPECT_LT(t.elapsed(), 1500) << "queued at once, whatever the server does";
    EXPECT_TRUE(QFile::exists(rig.root.file("izleme/ruradiz.prom"))) << "the textfile follows the end";
    // The silent server ends the talk by the stall rule; the message stays for the next try.
    ASSERT_TRUE(spinUntil(
        [&] { return rig.a->context.lines().join("\n").contains("Posta gönderilemedi, yeniden denenecek"); }));
    EXPECT_EQ(rig.queued(), 1u);
}

TEST(RunNotices, AResidentFailureArrivesAndARunLeavesWhatItCouldNotSend) {
    SmtpTestServer server(SmtpTestServer::Mode::Plain);
    {
        Rig rig(server);
        History* h = History::attach(rig.a->context, false);
        RunNotices notices(*rig.a, h, true);
        endOnWorker(h, "export", 3, "a.zip gönderilemedi: bağlantı kesildi");
        ASSERT_TRUE(spinUntil([&] { return server.messages().size() == 1; }));
        EXPECT_EQ(server.messages()[0]["subject"].toString(), "Ruradiz: Merkez – export hata ile bitti");
        EXPECT_TRUE(server.messages()[0]["body"].toString().contains("a.zip gönderilemedi: bağlantı kesildi"));
        ASSERT_TRUE(spinUntil([&] { return rig.queued() == 0; }));
    }
    // A --run: one try before it ends; with the server away the message waits in the queue.
    server.stop();
    Rig rig(server);
    History* h = History::attach(rig.a->context, false);
    RunNotices notices(*rig.a, h, false);
    h->record({.job = "yedekle",
               .status = 3,
               .firstError = "x yedeklenemedi",
               .when = QDateTime::currentDateTime(),
               .timed = false,
               .quiet = false,
               .trigger = Trigger::Command,
               .entries = {}});
    EXPECT_FALSE(notices.sendNow());
    EXPECT_EQ(rig.queued(), 1u);
    server.start();
    EXPECT_TRUE(RunNotices(*rig.a, nullptr, false).sendNow()) << "the next program sends it";
    EXPECT_EQ(rig.queued(), 0u);
    EXPECT_EQ(server.messages().size(), 2u);
}
