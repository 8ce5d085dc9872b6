// The resident program under Xvfb with a faked, faster clock: a server restart, a quit request
// while the backup shows its message box, and a box nobody confirms.
#include "jobs/flagrecord.h"
#include "platform/paths.h"
#include "tests/support/backupwrap.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {
class ResidentFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        for (const char* c : {"ABC_2026", "XYZ_2026"})
            s.addCompany(c);
        wrapBackupProcedure(s);
    }

    void SetUp() override {
        Station& s = Station::shared();
        folder = s.dir() + "/yedek/";
        resetBackupWrap(s);
        sql("DELETE FROM firmalar; DELETE FROM backups;"
            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
            "UPDATE asistan SET yol = '" +
            folder +
            "', yedekleme = 1, y_gunayyil = 'G', y_saat = '07:29:00',"
            " firma = 'ABC_2026', online = true");
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
        copyStationRoot(s.dir(), root.path());
        ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    }

    void TearDown() override {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }

    // The resident program on the copied root, its clock starting at `when` and running `speed` times as fast.
    void start(const char* when, int speed) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("FAKETIME", QString("@2026-03-07 %1 x%2").arg(when).arg(speed));
        env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
        env.insert("FAKETIME_NO_CACHE", "1");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(RURADIZ_EXE), {"--root", root.path()});
        ASSERT_TRUE(p.waitForStarted());
    }

    // Ends it as the system would and expects a clean end.
    void quit() {
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    QString sql(const QString& q) { return Station::shared().psql("tervansys", q); }
    // The server goes on with a call whose client is gone; wait until it is done with it.
    void waitForServerCalls() {
        ASSERT_TRUE(pollFor([&] {
            return sql("SELECT count(*) FROM pg_stat_activity WHERE query ILIKE '%yedekle%'"
                       " AND pid <> pg_backend_pid()") == "0";
        }));
    }
    qsizetype records() { return flagRecordKeys(Paths(root.path()), "online-").size(); }
    // After a killed backup: the next start recorded the killed run as interrupted, and the next
    // backup ran whole and alone, and left only its own files.
    void expectOneWholeBackupAfterTheKill(const char* leftover) {
        EXPECT_EQ(backupCalls(Station::shared()), 2);
        EXPECT_EQ(sql("SELECT count(*) || ' ' || min(dosya) FROM backups"), "1 " + folder + "ABC_2026_2026_3_7.bak");
        EXPECT_EQ(sql("SELECT online FROM asistan"), "t");
        EXPECT_EQ(records(), 0);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"}))
            << leftover;
        const QString text = historyLog();
        EXPECT_EQ(text.count("# yedekle "), 2) << text.toStdString();
        EXPECT_EQ(text.count("# yedekle 3"), 1) << text.toStdString();
        EXPECT_TRUE(text.contains("yedekle yarıda kesildi (başlangıç: 07/03/2026 07:29).")) << text.toStdString();
        EXPECT_TRUE(text.contains("# yedekle 0")) << text.toStdString();
        EXPECT_TRUE(text.contains("ABC yedeği doğrulandı.")) << text.toStdString();
    }
    QString historyLog() {
        QFile f(root.path() + "/TervanVizedar/log/2026-03-07.log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    XDisplay x;
    TempDir root;
    QProcess p;
    QString folder;
};
} // namespace

TEST_F(ResidentFaults, ServerStoppedForAMinuteThenTheNextBackupRuns) {
    Station& s = Station::shared();
    sql("UPDATE asistan SET y_saat = '07:31:00'");
    start("07:28:00", 10);
    QThread::msleep(3000);
    s.stop();
    QThread::msleep(6000); // a minute of the program's clock
    s.start();
    ASSERT_TRUE(pollFor([&] { return sql("SELECT count(*) FROM backups") != "0"; }))
        << p.readAllStandardError().toStdString();
    EXPECT_EQ(sql("SELECT count(*) || ' ' || min(dosya) FROM backups"), "1 " + folder + "ABC_2026_2026_3_7.bak");
    EXPECT_EQ(backupCalls(s), 1);
    EXPECT_EQ(sql("SELECT online FROM asistan"), "t");
    quit();
}

// The quit waits for the box's run to reach its next company, where it stops: XYZ is not begun.
TEST_F(ResidentFaults, QuitRequestDuringTheMessageBoxEndsTheRunAtItsNextCompany) {
    // ABC's archive cannot be written; XYZ, named online, comes after it.
    QDir().mkpath(folder + "ABC_2026_2026_3_7.zip");
    sql("INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (2, 'XYZ', 2026, true);"
        "UPDATE asistan SET firma = 'XYZ_2026'");
    start("07:28:55", 4);
    ASSERT_TRUE(pollFor([&] { return x.windowTitled("Dikkat", true); })) << p.readAllStandardError().toStdString();
    EXPECT_EQ(backupCalls(Station::shared()), 1) << "XYZ waits behind the box";
    quit();
    EXPECT_FALSE(x.windowTitled("Dikkat"));
    EXPECT_EQ(sql("SELECT string_agg(db, ',' ORDER BY sira) FROM backups"), "ABC_2026");
    EXPECT_EQ(backupCalls(Station::shared()), 1);
    EXPECT_TRUE(historyLog().contains("Program kapanıyor; kalan firmalar yedeklenmedi.")) << historyLog().toStdString();
    EXPECT_EQ(sql("SELECT online FROM asistan"), "t");
    EXPECT_EQ(records(), 0);
}

TEST_F(ResidentFaults, UnconfirmedBoxClosesByItselfAndTheScheduleGoesOn) {
    QFile ini(root.path() + "/TervanVizedar/ruradiz.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[ui]\nmessage_timeout=20\n");
    ini.close();
    QDir().mkpath(folder + "ABC_2026_2026_3_7.zip");
    start("07:28:55", 4);
    ASSERT_TRUE(pollFor([&] { return x.windowTitled("Dikkat", true); })) << p.readAllStandardError().toStdString();
    // The next occurrence of the schedule, while nobody confirms anything.
    sql("UPDATE asistan SET y_saat = '07:30:00'");
    ASSERT_TRUE(pollFor([&] { return !x.windowTitled("Dikkat", true); }, 20000)) << "the box closes by itself";
    ASSERT_TRUE(pollFor([&] { return backupCalls(Station::shared()) == 2; })) << "the next backup ran";
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "1");
    quit();
}

// Killed with SIGKILL while the backup's call runs on its worker: the killed run leaves no row and
// no file; the next start sets the flag back and records the run as interrupted, and the next
// scheduled backup runs whole and clears what the killed one left.
TEST_F(ResidentFaults, KilledDuringABackupOnItsWorkerThenStartedAgain) {
    Station& s = Station::shared();
    sql("INSERT INTO fault VALUES ('ABC_2026', 'sleep', '5')");
    start("07:28:55", 1);
    // Inside the call, the flag cleared.
    ASSERT_TRUE(pollFor([&] { return backupCalls(s) == 1; }, 60000)) << p.readAllStandardError().toStdString();
    EXPECT_EQ(sql("SELECT online FROM asistan"), "f");
    EXPECT_EQ(records(), 1) << "the clearing is on record before the flag goes";
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    // The server finishes a call whose client is gone, into the killed run's temporary name.
    waitForServerCalls();
    EXPECT_EQ(sql("SELECT online FROM asistan"), "f") << "what the kill leaves";
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "0") << "nothing listed for the killed run";
    EXPECT_FALSE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.bak")) << "nothing under the final name";
    EXPECT_FALSE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.zip"));
    EXPECT_EQ(QDir(folder).entryList({".ruradiz-yedek-*"}, QDir::Files | QDir::Hidden).size(), 1)
        << "the killed run's temporary file, for the next run to remove";
    EXPECT_FALSE(historyLog().contains("# yedekle")) << "the killed run has no end before the next start";
    EXPECT_FALSE(historyLog().contains("yedeklendi")) << historyLog().toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", "@2026-03-07 07:30:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    const ProgramRun before = runProgram({"--root", root.path(), "--history", "1"}, 60000, env);
    EXPECT_TRUE(before.out.contains(QRegularExpression("yedekle +son 1 günde çalışmadı"))) << before.out.toStdString();
    EXPECT_NE(before.exitCode, 0) << "no good backup: the report warns";

    // Started again before the next minute of the schedule: the flag comes back at the opening.
    sql("DELETE FROM fault; UPDATE asistan SET y_saat = '07:31:00'");
    start("07:30:40", 1);
    ASSERT_TRUE(pollFor([&] { return sql("SELECT online FROM asistan") == "t"; }, 60000))
        << p.readAllStandardError().toStdString();
    EXPECT_EQ(backupCalls(s), 1) << "set back by the opening, before any backup";
    ASSERT_TRUE(pollFor([&] { return sql("SELECT count(*) FROM backups") != "0"; }, 60000))
        << p.readAllStandardError().toStdString();
    ASSERT_TRUE(pollFor([&] { return historyLog().contains("# yedekle 0"); })) << historyLog().toStdString();
    expectOneWholeBackupAfterTheKill("the killed run's temporary file is gone");
    EXPECT_TRUE(historyLog().contains("ABC_2026 yarım kalan bir işten kalan çevrimiçi bayrağı geri alındı."))
        << historyLog().toStdString();
    quit();
    env.insert("FAKETIME", "@2026-03-07 07:33:00");
    const ProgramRun after = runProgram({"--root", root.path(), "--history", "1"}, 60000, env);
    EXPECT_EQ(after.exitCode, 0) << after.out.toStdString() << after.err.toStdString();
    EXPECT_TRUE(after.out.contains(QRegularExpression("yedekle +07/03/2026 07:31:\\d\\d  tamam \\(0\\)")))
        << after.out.toStdString();
}

// Killed with SIGKILL while the archive of a finished backup is written: the flag is back already,
// nothing lies under the archive's name and nothing is listed; the next backup runs whole and
// removes the half archive the killed run left under its temporary name.
TEST_F(ResidentFaults, KilledWhileTheArchiveIsWrittenThenStartedAgain) {
    QFile ini(root.path() + "/TervanVizedar/ruradiz.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[backup]\nzip_threads=1\n"); // a large dump on one thread: seconds of archiving
    ini.close();
    sql("INSERT INTO fault VALUES ('ABC_2026', 'grow', '200')");
    const auto halfArchives = [&] { return QDir(folder).entryList({".ruradiz-zip-*"}, QDir::Files | QDir::Hidden); };
    start("07:28:55", 1);
    ASSERT_TRUE(pollFor([&] { return !halfArchives().isEmpty(); }, 90000)) << p.readAllStandardError().toStdString();
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    ASSERT_EQ(halfArchives().size(), 1) << "the kill fell while the archive was written";
    EXPECT_FALSE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.zip")) << "no half archive under the final name";
    EXPECT_TRUE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.bak")) << "the server's backup was whole";
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "0") << "nothing listed for the killed run";
    EXPECT_EQ(sql("SELECT online FROM asistan"), "t") << "set back when the call ended";
    EXPECT_EQ(records(), 0);
    EXPECT_FALSE(historyLog().contains("# yedekle")) << "the killed run has no end before the next start";

    sql("DELETE FROM fault; UPDATE asistan SET y_saat = '07:31:00'");
    start("07:30:40", 1);
    ASSERT_TRUE(pollFor([&] { return historyLog().contains("# yedekle 0"); }, 90000))
        << p.readAllStandardError().toStdString();
    expectOneWholeBackupAfterTheKill("the half archive is gone");
    quit();
}

// A backup handed over by --run, the resident program killed while the call runs: the --run ends
// with a failing status and no done line; after a new start a backup handed over runs whole.
TEST_F(ResidentFaults, KilledDuringAHandedOverBackupTheRunFailsThenTheNextOneRuns) {
    Station& s = Station::shared();
    sql("UPDATE asistan SET y_saat = '23:00:00'; INSERT INTO fault VALUES ('ABC_2026', 'sleep', '5')");
    const QString socket = Paths(root.path()).handOverSocket();
    start("07:30:00", 1);
    ASSERT_TRUE(pollFor([&] { return QFileInfo::exists(socket); }, 60000)) << p.readAllStandardError().toStdString();
    QProcess run;
    run.start(QStringLiteral(RURADIZ_EXE), {"--root", root.path(), "--run", "yedekle"});
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(pollFor([&] { return backupCalls(s) == 1; }, 60000)) << run.readAllStandardError().toStdString();
    EXPECT_EQ(sql("SELECT online FROM asistan"), "f");
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 3);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_FALSE(out.contains("yedeklendi")) << out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(run.readAllStandardError()).contains("işin sonunu bildirmeden kapandı"));
    waitForServerCalls();
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "0");

    sql("DELETE FROM fault");
    start("07:31:00", 1);
    ASSERT_TRUE(pollFor([&] { return sql("SELECT online FROM asistan") == "t"; }, 60000))
        << p.readAllStandardError().toStdString();
    ASSERT_TRUE(pollFor([&] { return QFileInfo::exists(socket); }));
    const ProgramRun again = runProgram({"--root", root.path(), "--run", "yedekle"}, 120000);
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_EQ(again.out.count("ABC veritabanı yedeklendi."), 1) << again.out.toStdString();
    EXPECT_EQ(backupCalls(s), 2);
    EXPECT_EQ(sql("SELECT count(*) || ' ' || min(dosya) FROM backups"), "1 " + folder + "ABC_2026_2026_3_7.bak");
    EXPECT_EQ(records(), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"}));
    quit();
}
