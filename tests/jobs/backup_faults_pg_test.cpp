// The backup run from the command line under bad luck: killed, signalled, the server stopped.
#include "jobs/flagrecord.h"
#include "platform/paths.h"
#include "tests/support/backupwrap.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {
// A program ended by a signal has no exit code of its own and gives -1, so whole() does not take
// it for success.
int tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(Station::shared().environment());
    p.start(program, args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// pg_restore reads the whole file, and unzip tests the archive beside it.
bool whole(const QString& bak) {
    // Written to /dev/null as a script, the dump is read without restoring it into a database. The
    // archive's name is the dump's with its last four characters, ".bak", replaced.
    return tool("pg_restore", {"-f", "/dev/null", bak}) == 0 &&
           tool("unzip", {"-tq", bak.left(bak.size() - 4) + ".zip"}) == 0;
}

// "<missing>" can never equal a real digest, which is 64 hex digits, so a file that has vanished
// differs from the one measured before.
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// The '@' makes the clock start at this time and run on, rather than stand still. The date is the
// one that bak() and the expected lines carry, so they change together.
QProcessEnvironment at(const char* when) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", QString("@2026-03-07 ") + when);
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    return env;
}

// All tests share one station and its server; the companies and the wrapped procedure are set up
// once, and SetUp brings tables, folder and records back to the same start before each test.
class BackupFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        for (const char* c : {"ABC_2026", "XYZ_2026", "KLM_2026"})
            s.addCompany(c);
        wrapBackupProcedure(s);
    }

    void SetUp() override {
        Station& s = Station::shared();
        folder = s.dir() + "/yedek/";
        resetBackupWrap(s);
        sql("DELETE FROM firmalar; DELETE FROM backups;"
            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
            " (1, 'ABC', 2026, true), (2, 'XYZ', 2026, true), (3, 'KLM', 2026, true);"
            "UPDATE asistan SET yol = '" +
            folder + "', firma = 'ABC_2026', online = true");
        // The folder goes in as $0, so the quotes hold its name together while the patterns
        // outside them still expand. The second pattern is needed because * skips names that begin
        // with a dot.
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
        QDir install(Paths(s.dir()).installFolder());
        // The tests count records exactly, so nothing an earlier test left behind may remain.
        for (const QString& f : install.entryList({"*.flag"}, QDir::Files))
            install.remove(f);
    }

    // Answers are psql's text, so a boolean is compared as "t" or "f" and a count as "1".
    QString sql(const QString& q) { return Station::shared().psql("tervansys", q); }
    QString online() { return sql("SELECT online FROM asistan"); }
    qsizetype records() { return flagRecordKeys(Paths(Station::shared().dir()), "online-").size(); }
    QStringList temporaries() { return QDir(folder).entryList({".ruradiz-*"}, QDir::Files | QDir::Hidden); }
    // Month and day have no leading zeros: 2026-03-07 gives ABC_2026_2026_3_7.bak.
    QString bak(const char* db) { return folder + db + "_2026_3_7.bak"; }

    // Starts --run yedekle and waits until the call for the database named online is under way.
    void startDuringCall(QProcess& p, const char* when = "07:30:00") {
        p.setProcessEnvironment(at(when));
        p.start(QStringLiteral(RURADIZ_EXE), {"--root", Station::shared().dir(), "--run", "yedekle"});
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(pollFor([&] { return online() == "f"; })) << p.readAllStandardError().toStdString();
    }

    // The server goes on with a call whose client is gone; wait until it is done with it.
    void waitForServerCalls() {
        // This query contains the word it looks for, so its own session must be left out or the
        // count would never reach 0.
        ASSERT_TRUE(pollFor([&] {
            return sql("SELECT count(*) FROM pg_stat_activity WHERE query ILIKE '%yedekle%'"
                       " AND pid <> pg_backend_pid()") == "0";
        }));
    }

    QString folder;
};
} // namespace

TEST_F(BackupFaults, KilledDuringTheCallThenRunAgain) {
    // The comparison's result goes into yedek: true for ABC, false for the other two. The two
    // seconds of sleep leave time to kill the program inside the call.
    sql("UPDATE firmalar SET yedek = firma = 'ABC'; INSERT INTO fault VALUES ('ABC_2026', 'sleep', '2')");
    QProcess p;
    startDuringCall(p);
    EXPECT_EQ(records(), 1) << "the clearing is on record before the flag goes";
    // This is SIGKILL, which the program cannot catch, so the flag and its record stay for the
    // next run to find.
    p.kill();
    ASSERT_TRUE(p.waitForFinished(10000));
    // Looking for the file any earlier would prove little, as the server could still be writing
    // it.
    waitForServerCalls();
    EXPECT_EQ(online(), "f");
    EXPECT_FALSE(QFileInfo::exists(bak("ABC_2026"))) << "nothing under the final name";

    sql("DELETE FROM fault");
    const ProgramRun r = runProgram({"--root", Station::shared().dir(), "--run", "yedekle"}, 120000, at("07:35:00"));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    // The time is the killed run's start, 07:30, though this run began at 07:35, so it must come
    // from what the first run left on record.
    EXPECT_EQ(lines[0], "[07/03/2026 ] yedekle yarıda kesildi (başlangıç: 07/03/2026 07:30).");
    EXPECT_TRUE(lines[1].startsWith("[07/03/2026 ] ABC_2026 yarım kalan")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "[07/03/2026 ] ABC veritabanı yedeklendi.");
    EXPECT_EQ(lines[3], "[07/03/2026 ] ABC yedeği doğrulandı.");
    EXPECT_EQ(online(), "t");
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    EXPECT_TRUE(whole(bak("ABC_2026")));
    EXPECT_EQ(sql("SELECT count(*) FROM backups WHERE dosya = '" + bak("ABC_2026") + "'"), "1");
}

TEST_F(BackupFaults, QuitSignalsLetTheRunEnd) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The framework calls this once for the whole test, but each signal needs empty tables and
        // an empty folder; the count of one row below depends on it.
        SetUp();
        sql("UPDATE firmalar SET yedek = firma = 'ABC'; INSERT INTO fault VALUES ('ABC_2026', 'sleep', '1.5')");
        QProcess p;
        startDuringCall(p);
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // The shell's convention, here returned by the program itself: SIGTERM is 15 and gives
        // 143, SIGINT 130, SIGHUP 129.
        EXPECT_EQ(p.exitCode(), 128 + signal);
        EXPECT_EQ(online(), "t");
        EXPECT_EQ(records(), 0);
        EXPECT_TRUE(p.readAllStandardOutput().contains("ABC veritabanı yedeklendi."));
        EXPECT_TRUE(whole(bak("ABC_2026")));
        EXPECT_EQ(sql("SELECT count(*) FROM backups"), "1");
    }
}

TEST_F(BackupFaults, ServerStoppedDuringTheSecondOfThree) {
    Station& s = Station::shared();
    // An earlier good backup of the second company that day.
    sql("UPDATE firmalar SET yedek = firma = 'XYZ'");
    // The same day gives the same file names, so the run that fails later is aimed at exactly
    // these files.
    ASSERT_EQ(runProgram({"--root", s.dir(), "--run", "yedekle"}, 120000, at("06:00:00")).exitCode, 0);
    const QByteArray earlier = digest(bak("XYZ_2026")), earlierZip = digest(folder + "XYZ_2026_2026_3_7.zip");

    // The flag belongs to the company named in asistan, so with XYZ there it falls only at the
    // second call, when ABC is already done.
    sql("UPDATE firmalar SET yedek = true; UPDATE asistan SET firma = 'XYZ_2026';"
        "INSERT INTO fault VALUES ('XYZ_2026', 'sleep', '3')");
    QProcess p;
    startDuringCall(p);
    s.stop();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 3) << out.toStdString();
    // The checks below ask the database, so the server must be up again first.
    s.start();

    const QStringList lines = out.trimmed().split('\n');
    ASSERT_GE(lines.size(), 3) << out.toStdString();
    EXPECT_EQ(lines[0], "[07/03/2026 ] ABC veritabanı yedeklendi.");
    EXPECT_EQ(lines[1], "[07/03/2026 ] ABC yedeği doğrulandı.");
    EXPECT_TRUE(lines[2].startsWith("[07/03/2026 ] XYZ_2026 ")) << lines[2].toStdString();
    EXPECT_FALSE(out.contains("XYZ veritabanı yedeklendi.")) << out.toStdString();
    EXPECT_FALSE(out.contains("KLM")) << out.toStdString();
    EXPECT_TRUE(whole(bak("ABC_2026")));
    EXPECT_EQ(digest(bak("XYZ_2026")), earlier) << "the earlier file is untouched";
    EXPECT_EQ(digest(folder + "XYZ_2026_2026_3_7.zip"), earlierZip);
    // XYZ comes first from the 06:00 run, then ABC; the broken call added no row, and KLM was not
    // reached.
    EXPECT_EQ(sql("SELECT string_agg(db, ',' ORDER BY sira) FROM backups"), "XYZ_2026,ABC_2026");
    EXPECT_FALSE(QFileInfo::exists(bak("KLM_2026")));

    // The server back: the next run sets the flag back first and completes all three.
    sql("DELETE FROM fault");
    const ProgramRun r = runProgram({"--root", s.dir(), "--run", "yedekle"}, 120000, at("07:45:00"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("XYZ_2026 yarım kalan")) << r.out.toStdString();
    for (const char* c : {"ABC", "XYZ", "KLM"})
        EXPECT_TRUE(r.out.contains(QString("] ") + c + " veritabanı yedeklendi.")) << c;
    for (const char* db : {"ABC_2026", "XYZ_2026", "KLM_2026"}) {
        EXPECT_TRUE(whole(bak(db))) << db;
        // ABC and XYZ have now been backed up twice that day, yet each must have one row.
        EXPECT_EQ(sql(QString("SELECT count(*) FROM backups WHERE db = '%1'").arg(db)), "1") << db;
    }
    EXPECT_EQ(online(), "t");
    EXPECT_EQ(records(), 0);
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
}

namespace {
// The station's pg_dump writing into `folder`, found by its command line; 0 when none runs.
qint64 dumpWritingInto(const QString& folder) {
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile f("/proc/" + pid + "/cmdline");
        // A process may end between the listing and the opening; it is passed over.
        if (!f.open(QIODevice::ReadOnly)) continue;
        // The kernel separates the arguments in cmdline with NUL bytes.
        const QList<QByteArray> args = f.readAll().split('\0');
        if (!args.isEmpty() && args[0].endsWith("/pg_dump"))
            for (const QByteArray& arg : args)
                if (arg.startsWith("--file=" + folder.toUtf8())) return pid.toLongLong();
    }
    return 0;
}
} // namespace

TEST_F(BackupFaults, DumpKilledPartWay) {
    Station& s = Station::shared();
    s.psql("KLM_2026", "CREATE TABLE IF NOT EXISTS ballast (t text)");
    sql("UPDATE firmalar SET yedek = firma = 'KLM'; UPDATE asistan SET firma = 'KLM_2026'");
    // Made before the table is locked, since this dump would wait for the lock too.
    ASSERT_EQ(runProgram({"--root", s.dir(), "--run", "yedekle"}, 120000, at("06:00:00")).exitCode, 0);
    const QByteArray earlier = digest(bak("KLM_2026")), earlierZip = digest(folder + "KLM_2026_2026_3_7.zip");

    // A session holding the table keeps pg_dump waiting part-way, where it is killed.
    QProcess holder;
    holder.setProcessEnvironment(s.environment());
    // pg_dump takes a shared lock on each table it dumps, and only ACCESS EXCLUSIVE keeps that
    // out. The sleep holds the transaction open, and the lock with it.
    holder.start("psql",
                 {"-d", "KLM_2026", "-c", "BEGIN; LOCK TABLE ballast IN ACCESS EXCLUSIVE MODE; SELECT pg_sleep(120)"});
    // The dump may start only once the lock is granted, or it could get past the table first.
    ASSERT_TRUE(pollFor([&] {
        return s.psql("KLM_2026", "SELECT count(*) FROM pg_locks WHERE relation = 'ballast'::regclass"
                                  " AND mode = 'AccessExclusiveLock' AND granted") == "1";
    }));
    QProcess p;
    p.setProcessEnvironment(at("07:30:00"));
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", s.dir(), "--run", "yedekle"});
    qint64 dump = 0;
    // The assignment inside the condition keeps the process id that ended the wait, for the kill
    // that follows.
    ASSERT_TRUE(pollFor([&] { return (dump = dumpWritingInto(folder)) != 0; }));
    ::kill(pid_t(dump), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(60000));
    holder.kill();
    holder.waitForFinished();

    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 3) << out.toStdString();
    EXPECT_TRUE(out.startsWith("[07/03/2026 ] KLM_2026 yedeklenemedi: ")) << out.toStdString();
    EXPECT_FALSE(out.contains("yedeklendi.")) << out.toStdString();
    EXPECT_EQ(digest(bak("KLM_2026")), earlier) << "the earlier file is untouched";
    EXPECT_EQ(digest(folder + "KLM_2026_2026_3_7.zip"), earlierZip);
    EXPECT_TRUE(temporaries().isEmpty()) << temporaries().join(' ').toStdString();
    // The one row is from the 06:00 run.
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "1");
    // Only the dump was killed here; the program lived on, so it sets the flag back itself and
    // leaves no record.
    EXPECT_EQ(online(), "t");
    EXPECT_EQ(records(), 0);
}
