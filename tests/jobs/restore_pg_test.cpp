// The restore test and the technician's restore, on the station's real server: a good backup
// restores and counts right, a spoiled one fails with its line and exit 3, and no existing
// database is ever overwritten or dropped.
#include "jobs/backup/yedekle.h"
#include "jobs/flagrecord.h"
#include "platform/paths.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/program.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Builds one company database with known row counts, backs it up through the real backup job, then
// runs the program with --restore-test and --restore and judges it by exit code, output and which
// databases exist afterwards. The suite's set-up makes the archive once and keeps good.copy beside
// it; SetUp puts that copy back, so a test may damage the archive itself. The backups row and any
// databases made along the way are not put back by SetUp: they carry over from step to step, and
// several steps count on that.
void flipMiddleByte(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 middle = f.size() / 2;
    char c = 0;
    // Reading the byte moves the position past it, so a second seek is needed before writing. The
    // complement always differs from the byte read, 0x50 becoming 0xAF for example. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.seek(middle) && f.getChar(&c) && f.seek(middle) && f.putChar(char(~c)));
}

class Restore : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        s.addCompany("ABC_2026");
        // These counts, 50, 3 and 200, are what the backup must note and what the restored copies
        // are compared with.
        s.psql("ABC_2026", "INSERT INTO ayakit (asira, aadi) SELECT g, 'yakıt ' || g FROM generate_series(1, 50) g;"
                           "INSERT INTO tank (tsira, tsbag) SELECT g, 1 FROM generate_series(1, 3) g;"
                           "INSERT INTO cari (csira, cunvan) SELECT g, 'cari ' || g FROM generate_series(1, 200) g");
        folder = s.dir() + "/yedek/";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The server writes the dump as its own user.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        // One company and an empty backups table, so queries below can read "the" row without a
        // WHERE. Firma ABC and tarih 2026 together give the database name ABC_2026.
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                            "UPDATE asistan SET yol = '" +
                                folder + "', firma = '', online = false");
        TestAssistant t(s);
        // Everything after depends on this archive, so a failed backup prints the assistant's
        // lines and ends the set-up.
        ASSERT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran())
            << t.a->context.lines().join('\n').toStdString();
        // A good copy of the verified archive, to put back after each spoiling.
        QFile::remove(folder + "good.copy");
        ASSERT_TRUE(QFile::copy(folder + "ABC_2026_2026_3_7.zip", folder + "good.copy"));
    }
    void SetUp() override {
        // QFile::copy refuses to write over an existing file, so the archive, spoiled or not, has
        // to go first.
        QFile::remove(folder + "ABC_2026_2026_3_7.zip");
        ASSERT_TRUE(QFile::copy(folder + "good.copy", folder + "ABC_2026_2026_3_7.zip"));
    }

    static QString sql(const QString& database, const QString& q) { return Station::shared().psql(database, q); }
    static bool exists(const QString& database) {
        // The name goes into the query unescaped, so this serves only names without a single
        // quote.
        return sql("tervansys", "SELECT count(*) FROM pg_database WHERE datname = '" + database + "'") == "1";
    }
    static ProgramRun run(const QStringList& args) {
        return runProgram(QStringList{"--root", Station::shared().dir()} + args, 180000);
    }
    // Static because SetUpTestSuite, which fills it, runs before any test object exists, and
    // because the spoiling lambdas use it without capturing anything.
    static QString folder;
};
QString Restore::folder;

TEST_F(Restore, TheTestPassesOnAGoodBackupAndFailsOnASpoiledOne) {
    // Empty tables are noted too, as name=0. The nine entries here are the nine tables the restore
    // test reports as matching.
    EXPECT_EQ(sql("tervansys", "SELECT sayimlar FROM backups"),
              "ahareket=0;ayakit=50;cari=200;chareket=0;ehareket=0;emtia=0;tank=3;yag=0;yhareket=0")
        << "counted when the backup was made";

    ProgramRun r = run({"--restore-test"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(" ] ABC yedeği geri yüklenerek denendi: ABC_2026_2026_3_7.zip, 9 tablonun satır "
                               "sayısı tuttu.\n"))
        << r.out.toStdString();
    EXPECT_FALSE(exists("ABC_2026_ruradiz_test")) << "dropped after the test";

    // Each case breaks one thing and names the line it must produce. The database created by the
    // last case is not dropped in the loop, and the checks after the loop rely on it.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* line;
    } cases[] = {
        {"the archive tampered with after verification", [] { flipMiddleByte(folder + "ABC_2026_2026_3_7.zip"); },
         " ] ABC_2026 yedeği geri yüklenemedi: "},
        {"rows that differ from those noted",
         [] {
             // Changes the note, not the archive: the restored copy still has 200 rows in cari, so
             // the line reports 200 found against 201 noted.
             sql("tervansys", "UPDATE backups SET sayimlar = replace(sayimlar COLLATE \"C\", 'cari=200', 'cari=201')");
         },
         " ] ABC_2026 yedeği denetimden geçemedi (ABC_2026_2026_3_7.zip): cari: 200 satır, yedek alınırken 201"},
        {"no verified backup", [] { sql("tervansys", "UPDATE backups SET dogrulandi = 0"); },
         " ] ABC_2026 geri yükleme denemesi yapılamadı: arşivi duran doğrulanmış yedek yok."},
        {"a scratch database of someone else's", [] { sql("tervansys", "CREATE DATABASE \"ABC_2026_ruradiz_test\""); },
         " ] ABC_2026 geri yükleme denemesi yapılamadı: ABC_2026_ruradiz_test veritabanı var ve bu komutla "
         "oluşturulmadı; dokunulmadı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand because gtest runs it once per test, and the first case leaves the
        // archive damaged for those after it.
        SetUp();
        c.spoil();
        r = run({"--restore-test", "ABC"});
        EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.line))) << r.out.toStdString();
        // Undoes the second and third cases. After the others it changes nothing, since the flag
        // is already 1 and there is no cari=201 to replace.
        sql("tervansys",
            "UPDATE backups SET dogrulandi = 1, sayimlar = replace(sayimlar COLLATE \"C\", 'cari=201', 'cari=200')");
    }
    EXPECT_TRUE(exists("ABC_2026_ruradiz_test")) << "a database the command did not make is left alone";

    // One a killed test left, its record naming a process gone, is taken back and the test runs.
    ASSERT_TRUE(writeFlagRecord(Paths(Station::shared().dir()), "restore-ABC_2026_ruradiz_test", QJsonObject()));
    // The same leftover database was refused in the loop's last case; this record is what makes
    // the difference. The file is first created under the right name by writeFlagRecord, then its
    // content is replaced to give a pid of our choosing.
    QFile record(Paths(Station::shared().dir()).installFolder() + "/restore-ABC_2026_ruradiz_test.flag");
    ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    record.write("{\"pid\":2147480000}");
    record.close();
    SetUp();
    // The company can be given by its database name as well as by ABC alone, as in the loop.
    r = run({"--restore-test", "ABC_2026"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(exists("ABC_2026_ruradiz_test"));
    // Both the database and its record must be gone, or a later run would find half of the pair.
    EXPECT_FALSE(record.exists());

    r = run({"--restore-test", "YOK"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.contains("YOK: yedeği alınan böyle bir firma yok.")) << r.out.toStdString();
}

TEST_F(Restore, ABackupGoesOnlyIntoADatabaseThatDoesNotExist) {
    // The backup left a .bak beside the .zip, and the loop restores one of each. SetUp renews only
    // the .zip.
    const QString zip = folder + "ABC_2026_2026_3_7.zip", bak = folder + "ABC_2026_2026_3_7.bak";
    // A name that would end a quoted identifier or a connection value is just a name.
    const QString hostile = "YENI\"; DROP DATABASE \"ABC_2026' x='1";
    for (const auto& [file, database] : std::vector<std::pair<QString, QString>>{{zip, "YENI_2026"}, {bak, hostile}}) {
        SCOPED_TRACE(database.toStdString());
        ProgramRun r = run({"--restore", file, database});
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(" veritabanına geri yüklendi.")) << r.out.toStdString();
        // exists() does not escape, so the query is built here with each single quote doubled.
        // QString(database) makes a copy because replace edits in place and the loop variable is
        // const.
        EXPECT_EQ(sql("tervansys", "SELECT count(*) FROM pg_database WHERE datname = '" +
                                       QString(database).replace("'", "''") + "'"),
                  "1");
    }
    // Had the hostile name been run as SQL, its DROP DATABASE would have removed this one.
    EXPECT_TRUE(exists("ABC_2026"));
    EXPECT_EQ(sql("YENI_2026", "SELECT count(*) FROM cari"), "200");

    // Refusals: each a line, exit 3, nothing changed.
    sql("YENI_2026", "DELETE FROM cari WHERE csira > 100");
    // From here good.copy is damaged for the rest of the suite, and SetUp would hand that damage
    // to any test run after this one. The .zip was copied before this and stays good, so the first
    // two refusals below can only be due to the existing database.
    flipMiddleByte(folder + "good.copy");
    // In the last row both the path and the name are bad, yet the expected line speaks of the
    // name, so the name has to be judged before the file is looked at.
    const struct {
        QStringList args;
        QString line;
    } refusals[] = {
        {{zip, "YENI_2026"}, "YENI_2026 geri yüklenemedi: YENI_2026 veritabanı zaten var; üzerine yazılmaz."},
        {{zip, "ABC_2026"}, "ABC_2026 geri yüklenemedi: ABC_2026 veritabanı zaten var; üzerine yazılmaz."},
        {{folder + "yok.zip", "BASKA_2026"}, "BASKA_2026 geri yüklenemedi: " + folder + "yok.zip: dosya yok"},
        {{folder + "good.copy", "BASKA_2026"},
         "BASKA_2026 geri yüklenemedi: " + folder + "good.copy: .bak ya da .zip değil"},
        {{"../x/../../etc", "A/B"}, "A/B geri yüklenemedi: veritabanı adı kullanılamaz (klasör ayıracı)."},
    };
    for (const auto& c : refusals) {
        ProgramRun r = run(QStringList{"--restore"} + c.args);
        EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.line)) << r.out.toStdString();
    }
    // Ids above 100 were deleted before the refusals, so a restore over this database would show
    // as 200 rows again.
    EXPECT_EQ(sql("YENI_2026", "SELECT count(*) FROM cari"), "100") << "the existing database was not touched";

    // A spoiled archive restores nothing and leaves no database behind.
    ASSERT_TRUE(QFile::copy(folder + "good.copy", folder + "BOZUK_2026_2026_3_7.zip"));
    // The damaged copy now has a .zip name, so it gets past the refusal by extension and fails in
    // the restore itself.
    ProgramRun r = run({"--restore", folder + "BOZUK_2026_2026_3_7.zip", "BOZUK_2026"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.contains("BOZUK_2026 geri yüklenemedi: ")) << r.out.toStdString();
    EXPECT_FALSE(exists("BOZUK_2026"));
    // QDir::Hidden is needed because names starting with a dot are hidden on Unix and would
    // otherwise be left out, making the check pass for nothing.
    EXPECT_EQ(QDir(folder).entryList({".ruradiz-*"}, QDir::Files | QDir::Hidden), QStringList()) << "no temporary left";

    // The database name is missing: a wrong command line gives 2, while a restore that was refused
    // or failed gives 3.
    r = run({"--restore", zip});
    EXPECT_EQ(r.exitCode, 2) << "a usage error";
}

} // namespace
