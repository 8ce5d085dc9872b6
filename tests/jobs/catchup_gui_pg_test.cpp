// The resident program started at 07:00 after a night away, its backup due at 03:00: with
// [schedule] catch_up the missed backup runs once at the start, with its line; without, never.
#include "tests/support/backupwrap.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile f(path);
    ASSERT_TRUE(f.open(mode)) << path.toStdString();
    f.write(bytes);
}

// The resident program from `when` until it has been seen running and a few seconds more.
void residentAt(const QString& root, const char* when) {
    const QString seen = root + "/TervanVizedar/ruradiz.seen";
    const QString before = read(seen);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("FAKETIME", QString("@2026-03-07 ") + when);
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", root});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(pollFor([&] { return read(seen) != before; })) << p.readAllStandardError().toStdString();
    // A caught-up run starts when the opening is over; it is done within these seconds.
    QThread::msleep(6000);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
}
} // namespace

TEST(CatchUp, AMissedBackupRunsOnceAtTheStartOnlyWhenAsked) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    wrapBackupProcedure(s);
    for (const bool catchUp : {false, true}) {
        SCOPED_TRACE(catchUp ? "catch_up=1" : "catch_up=0");
        resetBackupWrap(s);
        TempDir root;
        copyStationRoot(s.dir(), root.path());
        write(root.file("TervanVizedar/ruradiz.ini"), catchUp ? "[schedule]\ncatch_up=1\n" : "[schedule]\ncatch_up=0\n",
              QIODevice::Append);
        // Last seen running at 23:00 the evening before.
        write(root.file("TervanVizedar/ruradiz.seen"), "2026-03-06T23:00:00");
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                            "UPDATE asistan SET yol = '" +
                                s.dir() +
                                "/yedek/', yedekleme = 1, y_gunayyil = 'G',"
                                " y_saat = '03:00:00', dguncelle = 0, duzenleme = 0");

        residentAt(root.path(), "07:00:00");
        const QString log = read(root.file("TervanVizedar/log/2026-03-07.log"));
        EXPECT_EQ(backupCalls(s), catchUp ? 1 : 0) << log.toStdString();
        EXPECT_EQ(log.contains("Kaçırılan çalışma: yedekle, 07/03/2026 03:00 (program çalışmıyordu)"), catchUp)
            << log.toStdString();
        EXPECT_EQ(log.contains("ABC veritabanı yedeklendi."), catchUp) << log.toStdString();

        // Started again: the program was running at 07:00, nothing was missed since.
        residentAt(root.path(), "07:05:00");
        EXPECT_EQ(backupCalls(s), catchUp ? 1 : 0);
    }
}
