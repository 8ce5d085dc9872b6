// The backup run from the command line when the server's error comes after the results of the
// call, as the product's server sends BACKUP's failure after the messages that went before it.
// The station's procedure answers here through two cursors, read as two results by the driver
// (FetchRefcursors) in blocks of 100 rows; the error lies in the second, past its first block, so
// only a call read to its last row sees it.
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QProcessEnvironment at(const char* when) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", QString("@2026-03-07 ") + when);
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    return env;
}

QString text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

class BackupLaterError : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        s.addCompany("ABC_2026");
        s.psql("tervansys", R"sql(
ALTER FUNCTION yedekle(text, text) RENAME TO yedekle_real;
CREATE TABLE late (db text);
CREATE FUNCTION later_step(n integer, good integer) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    IF n > good THEN RAISE EXCEPTION 'the backup ended abnormally after % messages', good; END IF;
    RETURN n || ' pages processed.';
END $$;
-- The real backup, then its messages as two results; a database listed in late fails in the
-- second, after 150 rows.
CREATE FUNCTION yedekle(path text, database text, OUT messages refcursor, OUT outcome refcursor)
    LANGUAGE plpgsql AS $$
DECLARE good integer := CASE WHEN EXISTS (SELECT 1 FROM late WHERE db = database) THEN 150 ELSE 151 END;
BEGIN
    PERFORM yedekle_real(path, database);
    OPEN messages FOR SELECT n * 10 || ' percent processed.' FROM generate_series(1, 10) n;
    OPEN outcome FOR SELECT later_step(n, good) FROM generate_series(1, 151) n;
END $$;
)sql");
    }

    void SetUp() override {
        Station& s = Station::shared();
        folder = s.dir() + "/yedek/";
        copyStationRoot(s.dir(), root.path());
        const QString ini = root.path() + "/TervanVizedar/ruradiz.ini";
        QString settings = text(ini);
        ASSERT_TRUE(settings.contains("\nextra=\n")) << settings.toStdString();
        settings.replace("\nextra=\n", "\nextra=FetchRefcursors=1;Fetch=100\n");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(settings.toUtf8());
        f.close();
        sql("DELETE FROM late; DELETE FROM firmalar; DELETE FROM backups;"
            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
            "UPDATE asistan SET yol = '" +
            folder + "', online = true");
        // Emptied, not made anew: the server writes into it as its own user.
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
    }

    QString sql(const QString& q) { return Station::shared().psql("tervansys", q); }
    ProgramRun backup() { return runProgram({"--root", root.path(), "--run", "yedekle"}, 120000, at("07:30:00")); }
    QString history() { return text(root.path() + "/TervanVizedar/log/2026-03-07.log"); }

    TempDir root;
    QString folder;
};
} // namespace

TEST_F(BackupLaterError, TheErrorReachesTheLineTheHistoryAndTheExitStatus) {
    sql("INSERT INTO late VALUES ('ABC_2026')");
    const ProgramRun r = backup();
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    const QString failed = "[07/03/2026 ] ABC_2026 yedeklenemedi: ";
    EXPECT_TRUE(r.out.startsWith(failed)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("the backup ended abnormally after 150 messages")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("yedeklendi.")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("doğrulandı")) << r.out.toStdString();

    const QString log = history();
    EXPECT_TRUE(log.contains(QRegularExpression("^07:30:\\d\\d ! " + QRegularExpression::escape(failed) +
                                                    ".*the backup ended abnormally after 150 messages",
                                                QRegularExpression::MultilineOption)))
        << log.toStdString();
    EXPECT_TRUE(
        log.contains(QRegularExpression("^07:30:\\d\\d # yedekle 3 --run$", QRegularExpression::MultilineOption)))
        << log.toStdString();

    // Nothing passes for the day's backup, and the database is online again.
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "0");
    EXPECT_FALSE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.bak"));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    EXPECT_EQ(sql("SELECT online FROM asistan"), "t");
}

// The same procedure without the error: every result read, the call committed, the backup whole.
TEST_F(BackupLaterError, ACallReadToItsLastResultBacksUp) {
    const ProgramRun r = backup();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, "[07/03/2026 ] ABC veritabanı yedeklendi.\n[07/03/2026 ] ABC yedeği doğrulandı.\n");
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "1");
    EXPECT_TRUE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.zip"));
}
