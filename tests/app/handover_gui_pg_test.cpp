// --run beside a running resident program: the job is handed over, its lines come back, and it
// never runs beside the scheduled run of the same job. A root that cannot be used is named.
#include "platform/paths.h"
#include "tests/support/backupwrap.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

// Starts a resident program just before its backup time, waits until the scheduled dump has begun,
// and then starts a second process with --run for the same job. That process must wait its turn
// and still get its own dump and output. The same resident afterwards serves the unknown job and
// the restore tests, so it has to stay up until the end.
TEST(HandOver, RunWhileTheScheduledBackupRunsWaitsThenRunsOnceWithItsLines) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    wrapBackupProcedure(s);
    resetBackupWrap(s);
    const QString folder = s.dir() + "/yedek/";
    // The tables are emptied first so that ABC is the only company and the number of dumps can be
    // foretold. The fault row asks for a sleep of 4 in its database, which gives the second
    // process time to arrive during the first dump.
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            folder +
                            "', yedekleme = 1, y_gunayyil = 'G',"
                            " y_saat = '07:30:00', firma = 'ABC_2026', online = true, kredibakiye = 0;"
                            "INSERT INTO fault VALUES ('ABC_2026', 'sleep', '4')");
    // The folder is passed as $0 instead of being pasted into the script, so its characters need
    // no escaping. The second pattern is needed because * does not match names that begin with a
    // dot.
    QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
    TempDir root;
    copyStationRoot(s.dir(), root.path());
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    // A copy, so that the faked clock reaches the resident only; the later runProgram calls get
    // env with the real time.
    QProcessEnvironment resident = env;
    // The leading @ sets a starting point from which the clock runs on, so 07:30:00 comes about
    // three seconds after the start.
    resident.insert("FAKETIME", "@2026-03-07 07:29:57");
    resident.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    resident.insert("FAKETIME_NO_CACHE", "1");
    QProcess p;
    p.setProcessEnvironment(resident);
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", root.path()});
    ASSERT_TRUE(p.waitForStarted());

    // The scheduled backup is inside its dump.
    ASSERT_TRUE(pollFor([&] { return backupCalls(s) == 1; }, 60000)) << p.readAllStandardError().toStdString();
    QElapsedTimer t;
    t.start();
    const ProgramRun run = runProgram({"--root", root.path(), "--run", "yedekle"}, 60000, env);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The count has to be exactly 1: the line of the scheduled run must not reach this process as
    // well, which would make it 2.
    EXPECT_EQ(run.out.count("ABC veritabanı yedeklendi."), 1) << run.out.toStdString();
    EXPECT_FALSE(run.err.contains("şuan çalışmakta")) << run.err.toStdString();
    // One dump of 4 seconds falls short of 6000 ms; what is left of the first plus a whole second
    // one exceeds it, provided the poll noticed the first early.
    EXPECT_GE(t.elapsed(), 6000) << "it waited for the scheduled run, then made its own dump";
    EXPECT_EQ(backupCalls(s), 2) << "the scheduled run and the handed-over one, nothing more";
    EXPECT_EQ(s.psql("tervansys", "SELECT online FROM asistan"), "t");

    // An unknown job is refused there as here.
    EXPECT_EQ(runProgram({"--root", root.path(), "--run", "yok"}, 60000, env).exitCode, 2);

    // The restore test of one company goes there with its company.
    ProgramRun test = runProgram({"--root", root.path(), "--restore-test", "ABC"}, 120000, env);
    EXPECT_EQ(test.exitCode, 0) << test.out.toStdString() << test.err.toStdString();
    EXPECT_TRUE(test.out.contains("ABC yedeği geri yüklenerek denendi: ")) << test.out.toStdString();
    // A company that is not there ends with code 3, distinct from the 2 of an unknown job.
    test = runProgram({"--root", root.path(), "--restore-test", "YOK"}, 60000, env);
    EXPECT_EQ(test.exitCode, 3) << test.err.toStdString();
    EXPECT_TRUE(test.out.contains("YOK: yedeği alınan böyle bir firma yok.")) << test.out.toStdString();

    // This sends SIGTERM, which has to lead to an orderly end: exit code 0 and the socket removed.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(Paths(root.path()).handOverSocket())) << "the socket goes with the program";
}

TEST(HandOver, ARootThatCannotBeUsedIsNamedAndNothingIsMadeInIt) {
    TempDir dir;
    QFile file(dir.file("dosya"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QDir().mkpath(dir.file("kapali"));
    // With no permissions at all the folder exists but cannot be read, unlike the other two cases.
    QFile::setPermissions(dir.file("kapali"), QFileDevice::Permissions());
    const struct {
        QString root;
        QString says;
    } cases[] = {{dir.file("yok"), "Kök klasör yok: " + dir.file("yok")},
                 {dir.file("dosya"), "Kök bir klasör değil: " + dir.file("dosya")},
                 {dir.file("kapali"), "Kök klasör okunamıyor: " + dir.file("kapali")}};
    const bool root = geteuid() == 0;
    for (const auto& c : cases) {
        if (root && c.root.endsWith("kapali")) continue; // the superuser reads every folder
        // Each root is tried with a job and without one, since both ways of starting must refuse
        // it with the same message and code 2.
        for (const QStringList& args :
             {QStringList{"--root", c.root, "--run", "duzenle"}, QStringList{"--root", c.root}}) {
            const ProgramRun r = runProgram(args, 30000);
            EXPECT_EQ(r.exitCode, 2) << c.root.toStdString();
            EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
            // The trouble lies in the folder, so it must not be reported as another program
            // already running there.
            EXPECT_FALSE(r.err.contains("çalışmakta")) << r.err.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dir.file("yok"))) << "no folder, no lock file made";
    // Gives the rights back so that the folder can be opened again when the temporary files are
    // cleared.
    QFile::setPermissions(dir.file("kapali"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
