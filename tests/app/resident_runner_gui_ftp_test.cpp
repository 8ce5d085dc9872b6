// The resident program with its runner: a job held by a trickling FTP server or a long statement
// leaves the window, the tray and the scheduled backup free; a job's box leaves the tray menu free,
// and "Programı Kapat" ends the program after the job.
#include "app/resident.h"
#include "base/executor.h"
#include "jobs/assistant.h"
#include "jobs/runner.h"
#include "jobs/timetable.h"
#include "platform/ftpclient.h"
#include "tests/support/backupwrap.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/gui_app.h"
#include "tests/support/spin.h"
#include "tests/support/station.h"
#include "ui/frmmain.h"
#include "ui/qtprompter.h"
#include "vcxler/connection.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSqlQuery>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// The program's job table without its openings and ticks, so only the test's work and the
// schedules run; `extra` are timer jobs of the test.
std::vector<Job> quietTable(std::vector<Job> extra) {
    std::vector<Job> jobs;
    for (Job j : jobTable()) {
        // Only jobs with a schedule switch are kept. The loop works on copies, so clearing an
        // opening here leaves the program's own table as it was.
        if (!j.scheduleSwitch.isEmpty()) {
            j.opening = nullptr;
            jobs.push_back(j);
        }
    }
    for (Job& j : extra)
        jobs.push_back(std::move(j));
    return jobs;
}

struct ResidentRig {
    explicit ResidentRig(Station& s, const QTime& now, InstallSettings install)
        : clock(QDateTime(QDate(2026, 3, 7), now)), a(Paths(s.dir()), std::move(install), prompter, clock) {
        guiApp();
        Executor::resetQuit(); // each test is a program of its own; an earlier one may have quit
        a.context.creds = s.credentials();
        a.tables.aconn = a.context.openOdbc(QStringLiteral("tervansys"));
    }
    ResidentRig(Station& s, const QTime& now) : ResidentRig(s, now, s.install()) {}
    ~ResidentRig() { runner.finish(); }

    FakeClock clock;
    QtPrompter prompter{std::chrono::seconds(30)};
    ThreadPrompter workerPrompter{prompter};
    Assistant a;
    Runner runner{a, workerPrompter};
};

// One marked company whose daily backup is due at 07:30, into the station's folder.
void backupDueAt0730(Station& s) {
    s.addCompany("ABC_2026");
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            s.dir() +
                            "/yedek/', yedekleme = 1, y_gunayyil = 'G',"
                            " y_saat = '07:30:00', firma = 'ABC_2026', online = true, kredibakiye = 0");
}

} // namespace

TEST(ResidentRunner, StalledUploadAndLongStatementLeaveTheWindowAndTheDueBackupFree) {
    Station& s = Station::shared();
    wrapBackupProcedure(s);
    resetBackupWrap(s);
    backupDueAt0730(s);
    TempDir served;
    FtpServer server(served.path());
    server.stop();
    server.setRate(100); // bytes a second: the upload below takes about 20 s
    server.start();
    TempDir local;
    {
        QFile f(local.file("a.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'x'));
    }

    ResidentRig r(s, QTime(7, 30, 0));
    std::atomic<bool> uploading{false}, sleeping{false}, uploadEnded{false};
    const FtpLogin login{"127.0.0.1", server.user(), server.password(), server.port()};
    const std::vector<Job> jobs = quietTable({
        {.name = "export",
         .timer = "ftp_exp",
         .tick =
             [&](Assistant&) {
                 uploading = true;
                 ftp::put(login, local.file("a.bin"), "a.bin");
                 uploadEnded = true;
             },
         .intervalMs = 3600000,
         .timerStart = Job::TimerStart::AtOpening,
         .resource = "integration",
         .opening = [](Assistant& a) { a.timer("export").setInterval(50); }},
        {.name = "uzun",
         .timer = "exeyenileme",
         .tick =
             [&](Assistant& a) {
                 sleeping = true;
                 auto c = a.context.openOdbc("tervansys");
                 QSqlQuery(c->db()).exec("SELECT pg_sleep(4)");
             },
         .intervalMs = 50,
         .timerStart = Job::TimerStart::AtOpening,
         .resource = "programfiles"},
    });
    QPointer<frmmain> w = openResident(r.a, jobs, &r.runner).value_or(nullptr);
    ASSERT_TRUE(w);
    r.a.Timer1().setInterval(200);
    ASSERT_TRUE(waitFor([&] { return uploading && sleeping; }, 10000));

    EXPECT_LT(spin([] { return false; }, 1000), 200) << "the window's thread answers";
    QElapsedTimer t;
    t.start();
    w->trayItem(1)->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_LT(t.elapsed(), 200) << "the settings window opens from the tray";
    t.restart();
    w->trayIcon()->contextMenu()->popup(QPoint(10, 10));
    EXPECT_TRUE(w->trayIcon()->contextMenu()->isVisible());
    EXPECT_LT(t.elapsed(), 200) << "the tray menu opens";
    w->trayIcon()->contextMenu()->hide();

    // The backup of this minute runs beside the stalled upload.
    EXPECT_TRUE(waitFor([&] { return s.psql("tervansys", "SELECT count(*) FROM backups") == "1"; }, 10000))
        << r.a.context.lines().join('\n').toStdString();
    EXPECT_FALSE(uploadEnded) << "the upload was still held";
    EXPECT_TRUE(r.a.context.lines().contains("[07/03/2026 ] ABC veritabanı yedeklendi."))
        << r.a.context.lines().join('\n').toStdString();

    stopTimetable(r.a, jobs);
    server.stop(); // the upload fails at once, and the runner can end
    r.runner.finish();
    delete w.data();
}

TEST(ResidentRunner, WithAJobsBoxOnScreenTheTrayMenuOpensAndQuitEndsAfterTheJob) {
    Station& s = Station::shared();
    s.psql("tervansys", "UPDATE asistan SET yedekleme = 0, dguncelle = 0, duzenleme = 0, kredibakiye = 0");
    ResidentRig r(s, QTime(3, 17, 0));
    std::atomic<bool> asked{false}, ended{false};
    const std::vector<Job> jobs = quietTable({
        {.name = "soru",
         .timer = "exeyenileme",
         .tick =
             [&](Assistant& a) {
                 if (asked.exchange(true)) return;
                 a.context.prompter.message("Bir iş soruyor", "Dikkat", Prompter::Icon::Exclamation);
                 a.context.addLine("iş bitti");
                 ended = true;
             },
         .intervalMs = 50,
         .timerStart = Job::TimerStart::AtOpening,
         .resource = "programfiles"},
    });
    QPointer<frmmain> w = openResident(r.a, jobs, &r.runner).value_or(nullptr);
    ASSERT_TRUE(w);
    bool menuOpened = false, boxShown = false;
    qint64 menuMs = -1;
    QTimer::singleShot(0, [&] {
        boxShown = waitFor([&] { return !r.prompter.openBoxes().empty(); });
        QElapsedTimer t;
        t.start();
        QMenu* menu = w->trayIcon()->contextMenu();
        menu->popup(QPoint(10, 10));
        menuOpened = menu->isVisible();
        menuMs = t.elapsed();
        menu->hide();
        EXPECT_FALSE(ended) << "the job still waits for its answer";
        w->trayItem(4)->trigger(); // "Programı Kapat"
    });
    EXPECT_EQ(runResidentLoop(r.a, r.prompter, w, {&r.runner, &r.workerPrompter}), 0);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(menuOpened);
    EXPECT_LT(menuMs, 200);
    EXPECT_TRUE(ended) << "the program ended after the job";
    EXPECT_TRUE(r.a.context.lines().contains("iş bitti"));
    EXPECT_TRUE(r.prompter.openBoxes().empty());
    EXPECT_TRUE(w.isNull());
}

TEST(ResidentRunner, TheCopyOffTheMachineHoldsNeitherTheBackupNorTheNextJob) {
    Station& s = Station::shared();
    backupDueAt0730(s);
    TempDir served;
    FtpServer server(served.path());
    server.stop();
    server.setRate(100); // bytes a second: the archive's copy takes minutes
    server.start();
    InstallSettings install = s.install();
    install.offsite.target = QStringLiteral("ftp://127.0.0.1:%1/").arg(server.port());
    install.offsite.user = server.user();
    install.offsite.password = server.password();

    ResidentRig r(s, QTime(7, 30, 0), install);
    const std::vector<Job> jobs = quietTable({});
    QPointer<frmmain> w = openResident(r.a, jobs, &r.runner).value_or(nullptr);
    ASSERT_TRUE(w);
    r.a.Timer1().setInterval(200);
    ASSERT_TRUE(waitFor([&] { return s.psql("tervansys", "SELECT count(*) FROM backups") == "1"; }, 20000))
        << r.a.context.lines().join('\n').toStdString();
    ASSERT_TRUE(waitFor([&] { return r.runner.busy("offsite"); }, 10000)) << "the copy runs on its own worker";

    // The backup's worker is free while the copy trickles: a job handed to it runs at once.
    std::atomic<bool> ran{false};
    bool done = false;
    const Job next{.name = "sonraki",
                   .run = [&](Assistant&) -> Outcome {
                       ran = true;
                       return Outcome::Ran;
                   },
                   .resource = "settings"};
    r.runner.hand(next, {}, [&](bool) { done = true; });
    EXPECT_TRUE(waitFor([&] { return done; }, 10000));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(r.runner.busy("offsite")) << "the copy was still under way";
    EXPECT_TRUE(r.a.context.lines().contains("[07/03/2026 ] ABC veritabanı yedeklendi."))
        << r.a.context.lines().join('\n').toStdString();

    stopTimetable(r.a, jobs);
    server.stop(); // the copy fails at once and stays owed
    r.runner.finish();
    const QString owed = Paths(s.dir()).fixed("c:\\TervanVizedar\\offsite.json");
    EXPECT_TRUE(readFile(owed).contains("ABC_2026")) << readFile(owed).constData();
    QFile::remove(owed);
    delete w.data();
}

// The settings worker held through the backup's minute by another job: the tick neither waits nor
// loses the minute; the backup runs once the worker is free, with a line that says it started late
// and behind which job.
TEST(ResidentRunner, ABackupWhoseMinutePassedBehindAnotherJobRunsLateAndSaysWhy) {
    Station& s = Station::shared();
    backupDueAt0730(s);
    ResidentRig r(s, QTime(7, 29, 50));
    const std::vector<Job> jobs = quietTable({});
    QPointer<frmmain> w = openResident(r.a, jobs, &r.runner).value_or(nullptr);
    ASSERT_TRUE(w);
    r.a.Timer1().setInterval(200);
    spin([] { return false; }, 1000); // ticks before the minute

    std::atomic<bool> holding{false}, release{false};
    bool done = false;
    const Job hold{.name = "dguncellestir",
                   .run = [&](Assistant&) -> Outcome {
                       holding = true;
                       while (!release)
                           QThread::msleep(20);
                       return Outcome::Ran;
                   },
                   .resource = "settings"};
    r.runner.hand(hold, {}, [&](bool) { done = true; });
    ASSERT_TRUE(waitFor([&] { return holding.load(); }, 10000));
    // The ticks meanwhile wait behind it, none on the window's thread.
    EXPECT_LT(spin([] { return false; }, 1500), 200) << "the window's thread answers";
    r.clock.set(QDateTime(QDate(2026, 3, 7), QTime(7, 31, 5)));
    release = true;
    ASSERT_TRUE(waitFor([&] { return done; }, 10000));

    EXPECT_TRUE(waitFor([&] { return s.psql("tervansys", "SELECT count(*) FROM backups") == "1"; }, 20000))
        << r.a.context.lines().join('\n').toStdString();
    EXPECT_TRUE(r.a.context.lines().contains("[07/03/2026 ] Geç başlayan çalışma: yedekle, 07/03/2026 07:30 "
                                             "(dguncellestir sürüyordu); şimdi çalıştırılıyor."))
        << r.a.context.lines().join('\n').toStdString();
    spin([] { return false; }, 1000);
    EXPECT_EQ(s.psql("tervansys", "SELECT count(*) FROM backups"), "1") << "late once";
    stopTimetable(r.a, jobs);
    r.runner.finish();
    delete w.data();
}
