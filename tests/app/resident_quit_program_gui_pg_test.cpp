// The built resident program on the station, quit by real signals while it works: a quit starts
// nothing that waits, a second request ends it as the first does, the whole quit keeps its bound,
// and a run cut off (by the bound or a kill) is recorded, its flag set back and its temporaries gone.
#include "platform/paths.h"
#include "tests/support/backupwrap.h"
#include "tests/support/core_app.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {
class ResidentQuit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        coreApp();
        Station& s = Station::shared();
        s.addCompany("ABC_2026");
        wrapBackupProcedure(s);
    }

    void SetUp() override {
        Station& s = Station::shared();
        resetBackupWrap(s);
        folder = s.dir() + "/yedek/";
        // No schedule: every backup here is one a --run handed over.
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                            "UPDATE asistan SET yol = '" +
                                folder +
                                "', yedekleme = 0, dguncelle = 0, duzenleme = 0,"
                                " firma = 'ABC_2026', online = true, kredibakiye = 0");
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
        copyStationRoot(s.dir(), root.path());
        ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
        env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
    }

    void TearDown() override {
        if (resident.state() != QProcess::NotRunning) {
            resident.kill();
            resident.waitForFinished();
        }
    }

    void slowBackup(int seconds) {
        Station::shared().psql("tervansys",
                               "INSERT INTO fault VALUES ('ABC_2026', 'sleep', '" + QString::number(seconds) + "')");
    }
    void settingsLines(const QString& text) {
        QFile f(Paths(root.path()).installSettingsFile());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(text.toUtf8());
    }

    // The resident program, `shell` around it ("ulimit -n 64; exec" to starve it of descriptors).
    void startResident(const QString& shell = {}) {
        resident.setProcessEnvironment(env);
        if (shell.isEmpty())
            resident.start(QStringLiteral(RURADIZ_EXE), {"--root", root.path()});
        else
            resident.start("sh", {"-c", shell + " \"$0\" --root \"$1\"", QStringLiteral(RURADIZ_EXE), root.path()});
        ASSERT_TRUE(resident.waitForStarted());
        ASSERT_TRUE(pollFor([&] { return QFileInfo::exists(Paths(root.path()).handOverSocket()); }, 60000))
            << resident.readAllStandardError().toStdString();
    }
    void signalResident(int sig) { ::kill(pid_t(resident.processId()), sig); }

    // A --run started beside the resident program, read at its end.
    std::unique_ptr<QProcess> startRun(const QString& job) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(RURADIZ_EXE), {"--root", root.path(), "--run", job});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    static ProgramRun ended(QProcess& p, int ms = 60000) { return programEnded(p, ms); }

    QString history() {
        QFile f(root.path() + "/TervanVizedar/log/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList temporaries() {
        return QDir(folder).entryList({".ruradiz-*"}, QDir::Files | QDir::Hidden | QDir::System);
    }
    QString online() { return Station::shared().psql("tervansys", "SELECT online FROM asistan"); }

    QString folder;
    TempDir root;
    XDisplay x;
    QProcessEnvironment env;
    QProcess resident;
};
} // namespace

// Three backups handed over, a quit during the first: the first ends at its next safe point (its
// archive is not made), the other two never start and their callers are told so; a --run during
// the quit is told the same.
TEST_F(ResidentQuit, AQuitStartsNothingThatWaitsAndTellsItsCallers) {
    slowBackup(4);
    startResident();
    auto first = startRun("yedekle");
    ASSERT_TRUE(pollFor([&] { return backupCalls(Station::shared()) == 1; }, 60000));
    auto second = startRun("yedekle");
    auto third = startRun("yedekle");
    QThread::msleep(1500); // both are queued behind the first
    QElapsedTimer t;
    t.start();
    signalResident(SIGTERM);
    QThread::msleep(300);
    const ProgramRun during = runProgram({"--root", root.path(), "--run", "yedekle"}, 60000, env);
    ASSERT_TRUE(resident.waitForFinished(30000));
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(resident.exitCode(), 0);

    const ProgramRun one = ended(*first), two = ended(*second), three = ended(*third);
    EXPECT_EQ(one.exitCode, 3) << one.err.toStdString();
    EXPECT_TRUE(one.err.contains("program kapanıyor; arşiv yarıda bırakıldı")) << one.err.toStdString();
    EXPECT_FALSE(one.err.contains("bildirmeden kapandı")) << "its end was told";
    for (const ProgramRun* r : {&two, &three, &during}) {
        EXPECT_EQ(r->exitCode, 3) << r->out.toStdString() << r->err.toStdString();
        EXPECT_EQ(r->err.count("program kapanıyor; iş çalıştırılmadı."), 1) << r->err.toStdString();
        EXPECT_FALSE(r->out.contains("yedeklendi")) << r->out.toStdString();
    }
    EXPECT_EQ(backupCalls(Station::shared()), 1) << "no waiting backup started after the quit";
    EXPECT_EQ(online(), "t");
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    EXPECT_TRUE(QDir(folder).entryList({"*.zip"}, QDir::Files).isEmpty()) << "no archive half written";
    // The dump, shorter than the bound, was waited for and not stopped on the server.
    EXPECT_TRUE(one.out.contains("ABC veritabanı yedeklendi.")) << one.out.toStdString();
    EXPECT_EQ(QDir(folder).entryList({"*.bak"}, QDir::Files).size(), 1);
}

// Ctrl+C twice: the second request comes while the first waits for the backup's end.
TEST_F(ResidentQuit, ASecondQuitRequestEndsItAsTheFirstDoes) {
    slowBackup(3);
    startResident();
    auto run = startRun("yedekle");
    ASSERT_TRUE(pollFor([&] { return backupCalls(Station::shared()) == 1; }, 60000));
    signalResident(SIGTERM);
    QThread::msleep(500);
    signalResident(SIGINT);
    ASSERT_TRUE(resident.waitForFinished(30000)) << "the resident program hung";
    EXPECT_EQ(resident.exitCode(), 0);
    const ProgramRun r = ended(*run);
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("bildirmeden kapandı")) << "its end was told";
    EXPECT_EQ(online(), "t");
}

// A resident program that stops answering (stopped here, as a hung one would be): its --run caller
// ends after 30 s of silence with a line and 3, never waits for ever.
TEST_F(ResidentQuit, ACallerWhoseResidentStopsAnsweringEndsWithALine) {
    slowBackup(3);
    startResident();
    auto run = startRun("yedekle");
    ASSERT_TRUE(pollFor([&] { return backupCalls(Station::shared()) == 1; }, 60000));
    signalResident(SIGSTOP);
    QElapsedTimer t;
    t.start();
    const ProgramRun r = ended(*run);
    const qint64 waited = t.elapsed();
    signalResident(SIGCONT);
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("yerleşik program 30 saniyedir cevap vermiyor; işin sonu bilinmiyor."))
        << r.err.toStdString();
    EXPECT_GT(waited, 25000);
    EXPECT_LT(waited, 45000);
    signalResident(SIGTERM);
    EXPECT_TRUE(resident.waitForFinished(30000)) << "the resident program hung";
    EXPECT_EQ(online(), "t");
}

// A backup that outlasts [ui] quit_wait: the quit ends within it, the server's dump is stopped
// too (nothing writes on behind the program), and the run is cut off cleanly.
TEST_F(ResidentQuit, AJobPastTheQuitBoundIsCutOffRecordedAndSetBack) {
    settingsLines("\n[ui]\nquit_wait=2\n");
    slowBackup(30);
    startResident();
    auto run = startRun("yedekle");
    ASSERT_TRUE(pollFor([&] { return backupCalls(Station::shared()) == 1; }, 60000));
    ASSERT_EQ(online(), "f") << "the backup holds the flag";
    QElapsedTimer t;
    t.start();
    signalResident(SIGTERM);
    ASSERT_TRUE(resident.waitForFinished(20000));
    EXPECT_LT(t.elapsed(), 8000) << "the quit kept its bound";
    EXPECT_EQ(resident.exitCode(), 0);
    EXPECT_EQ(Station::shared().psql("tervansys", "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                  "'tervansys' AND state = 'active' AND pid <> pg_backend_pid() "
                                                  "AND (query ILIKE '%yedekle%' OR query ILIKE '%pg_sleep%')"),
              "0")
        << "the backup's statement still runs on the server";
    EXPECT_EQ(online(), "t") << "the flag was set back";
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    EXPECT_TRUE(history().contains("yedekleme yarıda bırakıldı")) << history().toStdString();
    EXPECT_TRUE(history().contains("# yedekle 3")) << history().toStdString();
    EXPECT_TRUE(QDir(Paths(root.path()).installFolder()).entryList({"run-*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(ended(*run).exitCode, 3);
    // Nothing the server writes later either.
    QThread::sleep(3);
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    EXPECT_TRUE(QDir(folder).entryList({"*.bak", "*.zip"}, QDir::Files).isEmpty());
}

// kill -9 in the middle of a backup: the next start records the run as interrupted and clears
// what that process left in the backup folder.
TEST_F(ResidentQuit, TheNextStartRecordsARunAKillCutOffAndRemovesItsTemporaries) {
    slowBackup(30);
    startResident();
    auto run = startRun("yedekle");
    ASSERT_TRUE(pollFor([&] { return backupCalls(Station::shared()) == 1; }, 60000));
    const qint64 pid = resident.processId();
    // What a dying archiver leaves, by that process's id; another's that still runs stays.
    const QString left = folder + ".ruradiz-zip-" + QString::number(pid) + "-abc";
    const QString alive = folder + ".ruradiz-zip-" + QString::number(QCoreApplication::applicationPid()) + "-abc";
    for (const QString& f : {left, alive}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    signalResident(SIGKILL);
    ASSERT_TRUE(resident.waitForFinished(10000));
    ended(*run);
    EXPECT_FALSE(history().contains("yarıda kesildi"));

    const ProgramRun next = runProgram({"--root", root.path(), "--run", "duzenle"}, 60000, env);
    EXPECT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
    EXPECT_TRUE(next.out.contains("yedekle yarıda kesildi")) << next.out.toStdString();
    EXPECT_TRUE(history().contains("# yedekle 3")) << history().toStdString();
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(alive));
    QFile::remove(alive);
    EXPECT_EQ(online(), "t");
    // Once: the start after it finds nothing more.
    EXPECT_FALSE(runProgram({"--root", root.path(), "--run", "duzenle"}, 60000, env).out.contains("yarıda"));
}

// Callers that connect and never send their line, with the resident program short of descriptors:
// they are closed after a few seconds and the listener comes back for the next --run.
TEST_F(ResidentQuit, TheHandOverOutlivesDescriptorExhaustion) {
    startResident("ulimit -n 96; exec");
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 150; ++i) {
        auto s = std::make_unique<QLocalSocket>();
        s->connectToServer(Paths(root.path()).handOverSocket());
        s->waitForConnected(200);
        silent.push_back(std::move(s));
    }
    QThread::msleep(500);
    // They hold what the resident program has; after a pause they are gone and it listens again.
    const ProgramRun r = runProgram({"--root", root.path(), "--run", "duzenle"}, 60000, env);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString()
                             << resident.readAllStandardError().toStdString();
    EXPECT_FALSE(r.err.contains("çalışmakta")) << r.err.toStdString();
    ASSERT_TRUE(pollFor([&] { return QFileInfo::exists(Paths(root.path()).handOverSocket()); }, 20000));
    const ProgramRun again = runProgram({"--root", root.path(), "--run", "duzenle"}, 60000, env);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(resident.state(), QProcess::Running);
}

// A handed-over job that asks: the caller is told as a --run alone tells it, and the default
// answer is taken at once, not after a box on the resident program's screen times out.
TEST_F(ResidentQuit, AHandedOverJobsBoxesGoToItsCaller) {
    settingsLines("\n[update]\nhost=127.0.0.1\nport=1\nconnect_timeout=3\n");
    startResident();
    QElapsedTimer t;
    t.start();
    const ProgramRun r = runProgram({"--root", root.path(), "--run", "exyenile"}, 60000, env);
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Ftp sunucusuna bağlantı kurulamıyor..!")) << r.err.toStdString();
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(resident.state(), QProcess::Running);
}
