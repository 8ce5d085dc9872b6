// The resident program's own Timer1 under a faked clock: one backup in the backup minute.
#include "tests/support/backupwrap.h"
#include "tests/support/station.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

TEST(ResidentBackup, RunsExactlyOnceInItsMinute) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    wrapBackupProcedure(s);
    resetBackupWrap(s);
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            s.dir() +
                            "/yedek/', yedekleme = 1, y_gunayyil = 'G',"
                            " y_saat = '07:30:00'");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Four times as fast: the backup minute lasts fifteen seconds, leaving room for a slow start.
    env.insert("FAKETIME", "@2026-03-07 07:29:50 x4");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    env.insert("FAKETIME_NO_CACHE", "1");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", s.dir()});
    ASSERT_TRUE(p.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (backupCalls(s) == 0 && clock.elapsed() < 30000)
        QThread::msleep(250);
    // On to 07:31:10 at least: the rest of the backup minute and the first ticks of the next.
    while (clock.elapsed() < 20000)
        QThread::msleep(250);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    EXPECT_EQ(backupCalls(s), 1);
    EXPECT_EQ(s.psql("tervansys", "SELECT count(*) || ' ' || min(dosya) FROM backups"),
              "1 " + s.dir() + "/yedek/ABC_2026_2026_3_7.bak");
}
