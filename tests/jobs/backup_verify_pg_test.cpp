// Reading an archived backup back and having the server check it, on the station's real server.
#include "jobs/backup/verify.h"
#include "jobs/backup/yedekle.h"
#include "jobs/backup/zip.h"
#include "platform/archiver.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/backupwrap.h"
#include "tests/support/program.h"
#include "tests/support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

void flipMiddleByte(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    const qint64 middle = f.size() / 2;
    char c = 0;
    ASSERT_TRUE(f.seek(middle) && f.getChar(&c) && f.seek(middle) && f.putChar(char(~c)));
}

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

QStringList files(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class BackupVerify : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        s.addCompany("ABC_2026");
        s.addCompany("BIG_2026");
        s.psql("BIG_2026",
               "CREATE TABLE IF NOT EXISTS ballast AS SELECT md5(random()::text) || md5(random()::text) AS t"
               " FROM generate_series(1, 60000)");
    }

    void SetUp() override {
        folder = Station::shared().dir() + "/yedek/";
        QDir().mkpath(folder);
        for (const QString& f : files(folder))
            QFile::remove(folder + f);
        useFolder(folder, "'ABC'");
    }
    void TearDown() override { setArchiveWrittenHook({}); }

    void useFolder(const QString& yol, const QString& companies) {
        rows(
            "DELETE FROM firmalar; DELETE FROM backups; DELETE FROM asistan;"
            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true), (2, 'BIG', 2026, true);"
            "UPDATE firmalar SET yedek = firma IN (" +
            companies +
            ");"
            "INSERT INTO asistan (yol, firma, online) VALUES ('" +
            yol + "', '', false)");
    }
    QString rows(const QString& sql) { return Station::shared().psql("tervansys", sql); }
    // A backup written by the server's procedure, without the run.
    QString dump(const QString& database, const QString& path) {
        rows("SELECT dbo.yedekle('" + path + "', '" + database + "')");
        return path;
    }

    QString folder;
};

// What the check catches, each on a fresh good backup of ABC_2026 spoiled one way.
TEST_F(BackupVerify, CatchesWhatDoesNotHold) {
    const QString bak = folder + "ABC_2026_2026_3_7.bak", zip = folder + "ABC_2026_2026_3_7.zip";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* error; // part of the error text; empty when the backup holds
    };
    const Case cases[] = {
        {"good", [] {}, ""},
        {"a byte flipped in the middle of the archive", [&] { flipMiddleByte(zip); }, ".zip: "},
        {"a byte flipped in the middle of the backup", [&] { flipMiddleByte(bak); }, "farklı"},
        {"the backup grew after archiving",
         [&] {
             QFile f(bak);
             f.open(QIODevice::Append);
             f.write("x");
         },
         "boyut"},
        {"no archive", [&] { QFile::remove(zip); }, ".zip: "},
        {"an archive of something else",
         [&] {
             write(folder + "other.bak", "x");
             (void)ZipArchiver().addFile(folder + "ABC_2026_2026_3_7", folder + "other.bak");
         },
         "arşivde yalnız ABC_2026_2026_3_7.bak olmalı"},
        // The archive holds the file exactly, but the file is no backup: the server's check tells.
        {"no backup at all",
         [&] {
             write(bak, QByteArray("PGDMP but not really").repeated(100));
             (void)ZipArchiver().addFile(folder + "ABC_2026_2026_3_7", bak);
         },
         "pg_restore: "},
    };
    TestAssistant t(Station::shared());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dump("ABC_2026", bak);
        ZipArchiver archiver;
        const Result<> added = archiver.addFile(folder + "ABC_2026_2026_3_7", bak);
        ASSERT_TRUE(added) << added.error().text.toStdString();
        c.spoil();
        const Result<> verdict = verifyArchivedBackup(t.a->context, bak);
        const QString error = verdict ? QString() : verdict.error().text;
        if (*c.error)
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        else
            EXPECT_EQ(error, "");
    }
}

// The run: a damaged archive is an error line and a failed run, both files kept and the row noted
// as not verified; the next good run says "doğrulandı"; switched off, nothing is checked or noted.
TEST_F(BackupVerify, RunSaysWhetherTheBackupHolds) {
    const QString day = "[07/03/2026 ] ";
    TestAssistant t(Station::shared());
    setArchiveWrittenHook([](const QString& archive) { flipMiddleByte(archive); });
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported());
    ASSERT_EQ(t.a->context.lines().size(), 2) << t.a->context.lines().join('\n').toStdString();
    EXPECT_EQ(t.a->context.lines()[0], day + "ABC veritabanı yedeklendi.");
    EXPECT_TRUE(t.a->context.lines()[1].startsWith(day + "ABC_2026 yedeği doğrulanamadı: " + folder +
                                                   "ABC_2026_2026_3_7.zip: "))
        << t.a->context.lines()[1].toStdString();
    EXPECT_EQ(files(folder), QStringList({"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"}));
    EXPECT_EQ(rows("SELECT coalesce(dogrulandi::text, '-') FROM backups"), "0");

    setArchiveWrittenHook({});
    t.clock.advance(60);
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran());
    ASSERT_EQ(t.a->context.lines().size(), 4);
    EXPECT_EQ(t.a->context.lines()[3], day + "ABC yedeği doğrulandı.");
    EXPECT_EQ(rows("SELECT coalesce(dogrulandi::text, '-') FROM backups"), "1");

    t.a->context.install.verifyBackups = false;
    t.clock.advance(60);
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran());
    ASSERT_EQ(t.a->context.lines().size(), 5);
    EXPECT_EQ(t.a->context.lines()[4], day + "ABC veritabanı yedeklendi.");
    EXPECT_EQ(rows("SELECT coalesce(dogrulandi::text, '-') FROM backups"), "-") << "the new file was not checked";
}

// A disk that fills up part-way through the archive, from the command line: the backup file
// stays, no archive and no temporary file, an error line, exit 3.
TEST_F(BackupVerify, FullDiskMidArchiveFromTheCommandLine) {
    // Sizes of BIG_2026's backup and archive, to make a disk that holds the one and half the other.
    const QString probe = dump("BIG_2026", folder + "probe.bak");
    ASSERT_TRUE(ZipArchiver().addFile(folder + "probe", probe).has_value());
    const qint64 bak = QFileInfo(probe).size(), zip = QFileInfo(folder + "probe.zip").size();
    ASSERT_GT(zip, 256 * 1024) << "the archive is big enough to fail part-way";

    // Room enough by the server's figures, so the backup starts; once it is written, the disk is
    // filled up to half the archive.
    Station& s = Station::shared();
    const qint64 size = s.psql("BIG_2026", "SELECT pg_database_size('BIG_2026')").toLongLong();
    SmallDisk disk(s.dir() + "/small", QByteArray::number((2 * size + bak + 4'000'000) / 1024) + "k");
    ASSERT_TRUE(disk.mounted) << "needs root to mount a small disk";
    useFolder(disk.dir + "/", "'BIG'");
    wrapBackupProcedure(s);
    resetBackupWrap(s);
    rows("INSERT INTO fault VALUES ('BIG_2026', 'leave', '" + disk.dir + "|" + QString::number(zip / 2) + "')");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", "@2026-03-07 07:30:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    const ProgramRun r = runProgram({"--root", Station::shared().dir(), "--run", "yedekle"}, 120000, env);
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(
        r.out.contains("[07/03/2026 ] BIG veritabanı yedeklendi.\n[07/03/2026 ] BIG_2026 yedeği arşivlenemedi: "))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("No space left on device")) << r.out.toStdString();
    EXPECT_EQ(files(disk.dir), QStringList({"BIG_2026_2026_3_7.bak"}));
    EXPECT_EQ(QFileInfo(disk.dir + "/BIG_2026_2026_3_7.bak").size(), bak);
    resetBackupWrap(s);
}

} // namespace
