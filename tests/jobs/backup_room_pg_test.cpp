// A backup that the backup folder's volume cannot hold is refused before the server writes a byte,
// on a small disk of its own; the other companies are backed up, and the refusal is named.
#include "jobs/backup/space.h"
#include "tests/support/backupwrap.h"
#include "tests/support/program.h"
#include "tests/support/smalldisk.h"
#include "tests/support/station.h"

#include <QDir>
#include <QStorageInfo>
#include <gtest/gtest.h>

namespace {
// Environment for a child process whose clock starts at the given time on 7 March 2026 and runs on
// from there, through libfaketime. The stamps and file names checked below follow from that day.
QProcessEnvironment at(const char* when) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", QString("@2026-03-07 ") + when);
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    return env;
}
} // namespace

TEST(BackupRoom, ABackupThatWouldNotFitIsRefusedAndTheNextCompanyBackedUp) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    s.addCompany("BIG_2026");
    s.psql("BIG_2026", "CREATE TABLE ballast AS SELECT md5(random()::text) || md5(random()::text) AS t"
                       " FROM generate_series(1, 300000)");
    wrapBackupProcedure(s);
    resetBackupWrap(s);
    const qint64 small = s.psql("ABC_2026", "SELECT pg_database_size('ABC_2026')").toLongLong();
    const qint64 big = s.psql("BIG_2026", "SELECT pg_database_size('BIG_2026')").toLongLong();
    // Guards the premise: the disk is made for twice the small database plus 8 MB, while the big
    // one needs twice its own size, here more than twice the small one plus 40 MB.
    ASSERT_GT(big, small + 20'000'000);

    // Room for the small company's backup and its archive by the server's figures, not the big one's.
    SmallDisk disk(s.dir() + "/small", QByteArray::number((2 * small + 8'000'000) / 1024) + "k");
    ASSERT_TRUE(disk.mounted) << "needs root to mount a small disk";
    // BIG stands first on purpose: its refusal must not end the run before ABC's turn.
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                        " (1, 'BIG', 2026, true), (2, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            disk.dir + "/', firma = '', online = false");
    // Read before the run, because the refusal is made while the disk is still empty; ABC's files
    // take their room only afterwards.
    const qint64 free = QStorageInfo(disk.dir).bytesAvailable();

    ProgramRun r = runProgram({"--root", s.dir(), "--run", "yedekle"}, 120000, at("07:30:00"));
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    const QString refusal = "BIG_2026 yedeği için yer yok: gereken ~" + gigabytes(2 * big, true) + " GB, boş " +
                            gigabytes(free, false) + " GB.";
    EXPECT_TRUE(r.out.startsWith("[07/03/2026 ] " + refusal + "\n[07/03/2026 ] ABC veritabanı yedeklendi.\n"))
        << r.out.toStdString();
    // One call in total, and ABC's files below account for it, so BIG was turned away before the
    // server's procedure was reached.
    EXPECT_EQ(backupCalls(s), 1) << "no dump was started for BIG_2026";
    EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files | QDir::Hidden),
              QStringList({"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"}));
    EXPECT_EQ(s.psql("tervansys", "SELECT db FROM backups"), "ABC_2026") << "no row for a backup never made";

    // A new process ten minutes later: it holds nothing in memory from the run, so the refusal it
    // prints must have been kept outside that process.
    r = runProgram({"--root", s.dir(), "--history"}, 60000, at("07:40:00"));
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("BIG (BIG_2026): yedek kaydı yok  UYARI: iyi yedek yok  UYARI: " + refusal))
        << r.out.toStdString();
}
