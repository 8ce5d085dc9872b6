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
#include <QThread>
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
    int records() { return flagRecordKeys(Paths(root.path()), "online-").size(); }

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

TEST_F(ResidentFaults, QuitRequestDuringTheMessageBoxLetsTheRunEnd) {
    // ABC's archive cannot be written; XYZ, named online, comes after it.
    QDir().mkpath(folder + "ABC_2026_2026_3_7.zip");
    sql("INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (2, 'XYZ', 2026, true);"
        "UPDATE asistan SET firma = 'XYZ_2026'");
    start("07:28:55", 4);
    ASSERT_TRUE(pollFor([&] { return x.windowTitled("Dikkat", true); })) << p.readAllStandardError().toStdString();
    EXPECT_EQ(backupCalls(Station::shared()), 1) << "XYZ waits behind the box";
    quit();
    EXPECT_FALSE(x.windowTitled("Dikkat"));
    EXPECT_EQ(sql("SELECT string_agg(db, ',' ORDER BY sira) FROM backups"), "ABC_2026,XYZ_2026");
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
