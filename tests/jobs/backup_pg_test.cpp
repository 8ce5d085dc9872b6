// The backup run against the station's real server-side backup.
#include "jobs/backup/yedekle.h"
#include "jobs/scheduler/tick.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/program.h"
#include "tests/support/zipcheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
int run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(Station::shared().environment());
    p.start(program, args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class Backup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        s.addCompany("ABC_2026");
        s.addCompany("XYZ_2026");
        // The real procedure, wrapped so each call leaves what the settings row showed meanwhile.
        s.psql("tervansys", "ALTER FUNCTION yedekle(text, text) RENAME TO yedekle_real;"
                            "CREATE TABLE seen (db text, online boolean, at timestamp default clock_timestamp());"
                            "CREATE FUNCTION yedekle(path text, database text) RETURNS void LANGUAGE plpgsql AS $$"
                            "BEGIN INSERT INTO seen (db, online) SELECT database, online FROM asistan;"
                            "PERFORM yedekle_real(path, database); END $$;");
    }

    void SetUp() override {
        Station& s = Station::shared();
        folder = s.dir() + "/yedek/";
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups; DELETE FROM seen;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                            " (1, 'ABC ', 2026, true), (2, 'Tervan', 2026, true), (3, 'DEF', 2026, false),"
                            " (4, 'GHOST', 2026, true), (5, 'XYZ', 2026, true);"
                            "UPDATE asistan SET yol = '" + folder + "', firma = 'XYZ_2026', online = true;");
        QProcess::execute("sh", {"-c", "rm -f \"$0\"/*", folder});
    }

    QString rows(const QString& sql) { return Station::shared().psql("tervansys", sql); }

    QString folder;
};
} // namespace

TEST_F(Backup, BacksUpMarkedCompaniesArchivesAndListsThem) {
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    a.yedeksaati = backupIdle;
    a.Timer1.setInterval(10000);
    a.Timer1.start();
    yedekle(a);

    const QString abc = folder + "ABC_2026_2026_3_7.bak", xyz = folder + "XYZ_2026_2026_3_7.bak";
    for (const QString& f : {abc, xyz}) {
        EXPECT_EQ(run("pg_restore", {"--list", f}), 0) << f.toStdString();
        const QString archive = f.left(f.size() - 4) + ".zip";
        EXPECT_EQ(run("unzip", {"-tq", archive}), 0) << archive.toStdString();
        const auto entries = readZip(archive, false);
        ASSERT_TRUE(entries && entries->size() == 1) << archive.toStdString();
        EXPECT_EQ(entries->front().name, QFileInfo(f).fileName());
        EXPECT_EQ(entries->front().size, quint64(QFileInfo(f).size()));
        EXPECT_TRUE(QFileInfo::exists(f)) << "the backup file stays beside its archive";
    }
    EXPECT_FALSE(QFileInfo::exists(folder + "Tervan_2026_2026_3_7.bak"));
    EXPECT_FALSE(QFileInfo::exists(folder + "DEF_2026_2026_3_7.bak"));

    // GHOST has no database: its call fails (and rolls back what it noted), so no line and no row,
    // and XYZ still follows.
    EXPECT_EQ(a.lines(), QStringList({"[07/03/2026 ] ABC veritabanı yedeklendi.", "[07/03/2026 ] XYZ veritabanı yedeklendi."}));
    EXPECT_EQ(rows("SELECT db || '|' || dosya || '|' || to_char(tarih, 'YYYY-MM-DD') || '|' || coalesce(device, '')"
                   " FROM backups ORDER BY dosya"),
              "ABC_2026|" + abc + "|2026-03-07|\nXYZ_2026|" + xyz + "|2026-03-07|");
    // Only XYZ_2026 is named online: false during its own call, true again after.
    EXPECT_EQ(rows("SELECT db || '=' || online FROM seen ORDER BY at"), "ABC_2026=true\nXYZ_2026=false");
    EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
    EXPECT_EQ(a.yedeksaati, "07:30");
    EXPECT_TRUE(a.Timer1.isActive());
    EXPECT_EQ(a.tipp, "Yedekleme");

    // The same minute again: the guard holds.
    yedekle(a);
    EXPECT_EQ(rows("SELECT count(*) FROM seen"), "2");

    // Later the same day: called again with the same paths, archives rewritten, no new rows.
    const QDateTime zipped = QFileInfo(folder + "ABC_2026_2026_3_7.zip").lastModified();
    QThread::msleep(1100);
    t.clock.advance(3600);
    yedekle(a);
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "2");
    EXPECT_EQ(rows("SELECT count(*) FROM seen"), "4");
    EXPECT_GT(QFileInfo(folder + "ABC_2026_2026_3_7.zip").lastModified(), zipped);
    EXPECT_EQ(a.lines().size(), 4);
}

TEST_F(Backup, OfflineFlagLeftAloneWhenAlreadyFalse) {
    rows("UPDATE asistan SET online = false");
    TestAssistant t(Station::shared());
    t.a->yedeksaati = backupIdle;
    yedekle(*t.a);
    EXPECT_EQ(rows("SELECT online FROM asistan"), "f");
    EXPECT_EQ(rows("SELECT count(*) FROM seen WHERE online"), "0");
}

TEST_F(Backup, FolderWithoutTrailingSeparatorIsGluedAsStored) {
    rows("UPDATE asistan SET yol = '" + folder + "glued'");
    TestAssistant t(Station::shared());
    t.a->yedeksaati = backupIdle;
    yedekle(*t.a);
    EXPECT_TRUE(QFileInfo::exists(folder + "gluedABC_2026_2026_3_7.bak"));
    EXPECT_TRUE(QFileInfo::exists(folder + "gluedABC_2026_2026_3_7.zip"));
}

TEST_F(Backup, ConnectionFailureEndsTheRunRestoringTheFlag) {
    rows("UPDATE asistan SET firma = 'ABC_2026'");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    a.yedeksaati = backupIdle;
    a.Timer1.start(10000);
    a.creds.pas = "not the password";
    EXPECT_THROW(yedekle(a), DbError);
    EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
    EXPECT_TRUE(a.Timer1.isActive());
    EXPECT_EQ(a.yedeksaati, backupIdle);
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "0");
}

TEST(BackupPath, Form) {
    EXPECT_EQ(backupFilePath("D:\\YEDEK\\", "ABC_2026", QDate(2026, 3, 7)), "D:\\YEDEK\\ABC_2026_2026_3_7.bak");
    EXPECT_EQ(backupFilePath("D:\\YEDEK", "ABC_2026", QDate(2026, 12, 25)), "D:\\YEDEKABC_2026_2026_12_25.bak");
}

TEST_F(Backup, RunFromTheCommandLine) {
    // The program's own clock, faked: a run across midnight cannot change the expected day.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", "@2026-03-09 12:00:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    const ProgramRun r = runProgram({"--root", Station::shared().dir(), "--run", "yedekle"}, 120000, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "[09/03/2026 ] ABC veritabanı yedeklendi.\n[09/03/2026 ] XYZ veritabanı yedeklendi.\n");
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "2");
    const QString file = folder + "ABC_2026_2026_3_9";
    EXPECT_EQ(run("pg_restore", {"--list", file + ".bak"}), 0);
    EXPECT_EQ(run("unzip", {"-tq", file + ".zip"}), 0);
}
