// The backup run against the station's real server-side backup.
#include "jobs/backup/offsiteledger.h"
#include "jobs/backup/yedekle.h"
#include "jobs/flagrecord.h"
#include "jobs/jobtable.h"
#include "jobs/scheduler/tick.h"
#include "jobs/systemtables.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/backupwrap.h"
#include "tests/support/program.h"
#include "tests/support/readonlydir.h"
#include "tests/support/smalldisk.h"
#include "tests/support/zipcheck.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

// Tests a nightly database backup end to end: marked companies are dumped by a real server,
// archived to zip, verified, listed in a table and copied off the machine. The fixture resets the
// shared station's tables, backup folder and flag records, then a test changes settings or plants
// a fault, builds an assistant and calls yedekle(). The results are read back from the files, the
// backups table, the log lines and the online flag in asistan. Settings have to be changed before
// the assistant is built, or the open table reread. The last tests drive the program as a separate
// process under a faked clock.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {
// The station's environment is passed on, so tools that talk to the server find its settings. A
// process that crashes gives -1, which no caller can take for success, since they all compare with
// 0.
int run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(Station::shared().environment());
    p.start(program, args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// pg_restore reads the whole file: a truncated one fails here, not only in --list.
bool wholeBackup(const QString& file) {
    return run("pg_restore", {"--list", file}) == 0 && run("pg_restore", {"-f", "/dev/null", file}) == 0;
}

// The marker text tells a file that cannot be opened from an empty one, which would give an empty
// array. Two missing files compare equal, so a comparison of two calls needs another check that
// the files exist.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    // ASSERT leaves only this helper, not the test that called it; it also needs the function to
    // return void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

qint64 deadPid() {
    QProcess p;
    p.start("true");
    p.waitForFinished();
    return p.processId() ? p.processId() : 999999;
}

// A small file system of its own under the folder (as root); unmounted at the end of the scope.
struct Mount {
    QString dir;
    Mount(const QString& at, const QString& options) : dir(at) {
        QDir().mkpath(dir);
        QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", dir});
    }
    // The constructor ignores the exit code of mount, so a test has to ask here before it relies
    // on the small disk. Otherwise it would write to the ordinary folder underneath.
    bool mounted() const { return QProcess::execute("mountpoint", {"-q", dir}) == 0; }
    ~Mount() {
        // A plain umount is refused while something still holds the disk open; -l then detaches it
        // at once and lets the kernel finish later. rmdir removes only an empty folder, so it
        // cannot delete files if the disk was never mounted.
        if (QProcess::execute("umount", {dir}) != 0) QProcess::execute("umount", {"-l", dir});
        QDir().rmdir(dir);
    }
};

// The names begin with a dot, so without QDir::Hidden the list would be empty whatever lay in the
// folder.
QStringList temporaries(const QString& dir) {
    return QDir(dir).entryList({".ruradiz-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

class Backup : public ::testing::Test {
protected:
    // Runs once for the whole suite. The databases are slow to make and stay as they are; what a
    // test changes is put back by SetUp().
    static void SetUpTestSuite() {
        Station& s = Station::shared();
        s.addCompany("ABC_2026");
        s.addCompany("XYZ_2026");
        s.addCompany("BIG_2026");
        // Enough data that its dump does not fit a 1 MB disk, even compressed.
        s.psql("BIG_2026",
               "CREATE TABLE IF NOT EXISTS ballast AS SELECT md5(random()::text) || md5(random()::text) AS t"
               " FROM generate_series(1, 60000)");
        wrapBackupProcedure(s);
    }

    // Also called by hand between the cases of the table-driven tests, so it must work any number
    // of times and clear whatever the case before it left behind.
    void SetUp() override {
        Station& s = Station::shared();
        // The trailing slash matters: the backup path is this text with the file name put straight
        // after it, and no separator is added.
        folder = s.dir() + "/yedek/";
        // The expected call counts in the tests start from zero here.
        resetBackupWrap(s);
        // The rows cover the ways a company can go: 'ABC ' has a trailing blank that must not
        // reach the database name, Tervan is marked but is not backed up, DEF is unmarked, GHOST
        // is marked but has no database, and XYZ is the one named online. The triggers are dropped
        // here too, in case a test stopped before dropping its own.
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups; DROP TRIGGER IF EXISTS refuse ON asistan;"
                            "DROP TRIGGER IF EXISTS refuse ON backups;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                            " (1, 'ABC ', 2026, true), (2, 'Tervan', 2026, true), (3, 'DEF', 2026, false),"
                            " (4, 'GHOST', 2026, true), (5, 'XYZ', 2026, true);"
                            "DELETE FROM asistan;"
                            "INSERT INTO asistan (yol, firma, online) VALUES ('" +
                                folder + "', 'XYZ_2026', true);");
        // The folder is passed as $0, so the shell never parses its name as script. The first
        // pattern skips names that begin with a dot, hence the second one for the temporary files.
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
        // A flag record left by an earlier test would make the next run set an online flag back
        // first and add a line that the test does not expect.
        QDir install(Paths(s.dir()).installFolder());
        for (const QString& f : install.entryList({"*.flag"}, QDir::Files))
            install.remove(f);
    }

    // Gives what psql prints: rows parted by line breaks, and an empty string for no rows. A
    // boolean column comes as t or f, but as true or false once it is joined to text.
    QString rows(const QString& sql) { return Station::shared().psql("tervansys", sql); }
    // The rows come in the order of sira, joined by commas. With no rows string_agg gives NULL,
    // which reads as an empty string, so "" in a test means that nothing was listed.
    QString listed() {
        return rows("SELECT string_agg(db || '|' || dosya || '|' || to_char(tarih, 'YYYY-MM-DD'), ',' ORDER BY sira) "
                    "FROM backups");
    }
    // Takes a quoted SQL list such as 'ABC', 'XYZ' and unmarks every company outside it. An
    // assistant that is already built does not see the change until its firmalar table is reread.
    void only(const QString& companies) { rows("UPDATE firmalar SET yedek = firma IN (" + companies + ")"); }

    QString folder;
};
} // namespace

TEST_F(Backup, BacksUpMarkedCompaniesArchivesAndListsThem) {
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    // The timer is running before the run so that the check further down can tell that it is still
    // running, or running again, afterwards.
    a.Timer1().setInterval(10000);
    a.Timer1().start();
    // GHOST has no database: its call fails with the server's error, the run goes on and fails.
    EXPECT_TRUE(yedekle(a.context, a.tables, a.backup, a.scheduler.tipp).failedAndReported());

    // The name is the company, its year and then the date of the run, with month and day unpadded:
    // ABC, 2026 and 7 March 2026 give ABC_2026_2026_3_7.bak.
    const QString abc = folder + "ABC_2026_2026_3_7.bak", xyz = folder + "XYZ_2026_2026_3_7.bak";
    for (const QString& f : {abc, xyz}) {
        EXPECT_TRUE(wholeBackup(f)) << f.toStdString();
        // The archive has the same name with the last four characters, ".bak", replaced by ".zip".
        const QString archive = f.left(f.size() - 4) + ".zip";
        EXPECT_EQ(run("unzip", {"-tq", archive}), 0) << archive.toStdString();
        const auto entries = readZip(archive, false);
        // The test must stop here when the archive cannot be read, since the next lines use its
        // first entry.
        ASSERT_TRUE(entries && entries->size() == 1) << archive.toStdString();
        EXPECT_EQ(entries->front().name, QFileInfo(f).fileName());
        EXPECT_EQ(entries->front().size, quint64(QFileInfo(f).size()));
        EXPECT_TRUE(QFileInfo::exists(f)) << "the backup file stays beside its archive";
    }
    EXPECT_FALSE(QFileInfo::exists(folder + "Tervan_2026_2026_3_7.bak"));
    EXPECT_FALSE(QFileInfo::exists(folder + "DEF_2026_2026_3_7.bak"));
    EXPECT_FALSE(QFileInfo::exists(folder + "GHOST_2026_2026_3_7.bak"));
    EXPECT_TRUE(temporaries(folder).isEmpty()) << temporaries(folder).join(' ').toStdString();

    // Two lines each for ABC and XYZ, backed up and verified, and one for GHOST. Tervan and DEF
    // are passed over without a line.
    ASSERT_EQ(a.context.lines().size(), 5) << a.context.lines().join('\n').toStdString();
    EXPECT_EQ(a.context.lines()[0], "[07/03/2026 ] ABC veritabanı yedeklendi.");
    EXPECT_EQ(a.context.lines()[1], "[07/03/2026 ] ABC yedeği doğrulandı.");
    EXPECT_TRUE(a.context.lines()[2].startsWith("[07/03/2026 ] GHOST_2026 yedeklenemedi: "))
        << a.context.lines()[2].toStdString();
    EXPECT_TRUE(a.context.lines()[2].contains("does not exist")) << "the server's error";
    EXPECT_EQ(a.context.lines()[3], "[07/03/2026 ] XYZ veritabanı yedeklendi.");
    EXPECT_EQ(a.context.lines()[4], "[07/03/2026 ] XYZ yedeği doğrulandı.");
    EXPECT_EQ(rows("SELECT db || '|' || dosya || '|' || to_char(tarih, 'YYYY-MM-DD') || '|' || coalesce(device, '')"
                   " FROM backups ORDER BY dosya"),
              "ABC_2026|" + abc + "|2026-03-07|\nXYZ_2026|" + xyz + "|2026-03-07|");
    // Only XYZ_2026 is named online: false during its own call, true again after.
    EXPECT_EQ(rows("SELECT db || '=' || online FROM seen ORDER BY at"), "ABC_2026=true\nXYZ_2026=false");
    // The flag was false while XYZ was being backed up, so it must have been set back by now, and
    // the record that guards it must be gone.
    EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
    EXPECT_TRUE(flagRecordKeys(Paths(Station::shared().dir()), "online-").isEmpty());
    // The minute of the run is kept as the guard against a second run within the same minute, even
    // though GHOST failed.
    EXPECT_EQ(a.backup.yedeksaati, "07:30");
    EXPECT_TRUE(a.Timer1().isActive());
    EXPECT_EQ(a.scheduler.tipp, "Yedekleme");

    // The same minute again: the guard holds.
    EXPECT_TRUE(yedekle(a.context, a.tables, a.backup, a.scheduler.tipp).ran());
    // Still the three calls of the first run, for ABC, GHOST and XYZ: the guarded run returned as
    // a success without calling the server.
    EXPECT_EQ(backupCalls(Station::shared()), 3);

    // Later the same day: called again with the same paths, archives rewritten, no new rows.
    only("'ABC', 'XYZ'");
    // The UPDATE went through another connection, so the rows the assistant already holds still
    // mark GHOST until they are read again.
    a.tables.firmalar->reread();
    const QDateTime zipped = QFileInfo(folder + "ABC_2026_2026_3_7.zip").lastModified();
    // File times come from the real clock, not from the test's. The pause of over a second makes
    // the rewritten archive newer even where the file system keeps whole seconds.
    QThread::msleep(1100);
    // An hour on is outside the guarded minute but still the same day, so the paths are the same
    // as before.
    t.clock.advance(3600);
    EXPECT_TRUE(yedekle(a.context, a.tables, a.backup, a.scheduler.tipp).ran());
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "2");
    // Three calls before and two now, for ABC and XYZ.
    EXPECT_EQ(backupCalls(Station::shared()), 5);
    EXPECT_GT(QFileInfo(folder + "ABC_2026_2026_3_7.zip").lastModified(), zipped);
    // Five lines from the first run, none from the guarded one and four from this one.
    EXPECT_EQ(a.context.lines().size(), 9);
    // A row without a verification mark would show as '-'. Both rows were written by the first run
    // and still carry their mark after the second.
    EXPECT_EQ(rows("SELECT string_agg(coalesce(dogrulandi::text, '-'), ',') FROM backups"), "1,1");
}

// Each verified archive goes off the machine before a run without a resident program ends; a
// destination that is away fails the run, and the next run sends what is owed.
TEST_F(Backup, VerifiedArchivesGoOffTheMachineAndWhatFailedGoesWithTheNextRun) {
    only("'ABC', 'XYZ'");
    TempDir away;
    // Debts recorded by an earlier test would be sent along with this one's and upset the counts.
    // The file is removed again at the end for the tests that follow.
    QFile::remove(OffsiteLedger::fileOf(Paths(Station::shared().dir())));
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    // The folder nas does not exist yet, which stands for a share that is away; making it later
    // brings the share back.
    a.context.install.offsite.target = away.file("nas/");
    const Job* job = findJob("yedekle");
    ASSERT_TRUE(job);
    // Goes through runJob() and not straight to yedekle(), because the copies are part of what the
    // whole job does before it ends.
    EXPECT_EQ(runJob(a, *job), JobOutcome::Failed) << "the share is away";
    // Two archives are owed, but a destination that is away is reported once.
    EXPECT_EQ(a.context.lines().filter("Dış kopya yapılamadı").size(), 1) << a.context.lines().join('\n').toStdString();

    QDir().mkpath(away.file("nas"));
    t.clock.advance(3600);
    EXPECT_EQ(runJob(a, *job), JobOutcome::Ran) << a.context.lines().join('\n').toStdString();
    for (const QString name : {"ABC_2026_2026_3_7.zip", "XYZ_2026_2026_3_7.zip"})
        EXPECT_EQ(contents(away.file("nas/") + name), contents(folder + name)) << name.toStdString();
    // Hidden files are counted too, so a half-sent temporary copy would show. The count also
    // proves that the comparison above was not between two missing files.
    EXPECT_EQ(QDir(away.file("nas")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(a.context.lines().filter("dış kopyası alındı").size(), 2) << a.context.lines().join('\n').toStdString();
    QFile::remove(OffsiteLedger::fileOf(Paths(Station::shared().dir())));
}

// The history is the table's: a file that lay in the folder unlisted (left by a failed run) gets
// its row once a call succeeds; a listed path gets no second row.
TEST_F(Backup, RowsFollowTheTableNotTheFolder) {
    only("'ABC', 'XYZ'");
    // The text is no dump, so the wholeBackup() check at the end passes only if the run replaced
    // it.
    write(folder + "ABC_2026_2026_3_7.bak", "left by a run that failed");
    // Only the row is made, not the file: the path counts as listed although nothing lies in the
    // folder.
    rows("INSERT INTO backups (tarih, dosya, db, device) VALUES ('2026-03-07', '" + folder +
         "XYZ_2026_2026_3_7.bak', 'XYZ_2026', '')");
    TestAssistant t(Station::shared());
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran())
        << t.a->context.lines().join('\n').toStdString();
    // XYZ comes first although ABC is backed up first: its row was there before the run and kept
    // its place, while ABC's was added after it.
    EXPECT_EQ(listed(), "XYZ_2026|" + folder + "XYZ_2026_2026_3_7.bak|2026-03-07,ABC_2026|" + folder +
                            "ABC_2026_2026_3_7.bak|2026-03-07");
    EXPECT_TRUE(wholeBackup(folder + "ABC_2026_2026_3_7.bak"));
}

// The server keeps the backup folder and the history in code page 1254: a path with a character
// outside it (a folder column widened to nvarchar) would reach the procedure and the row as '?',
// and the row would not be found again by its path. It is refused before anything is sent.
TEST_F(Backup, APathOutsideTheCodePageIsRefusedBeforeTheCall) {
    only("'ABC'");
    const QString foreign = folder + QString::fromUtf8("中/");
    QDir().mkpath(foreign);
    // The table's own triggers are off for this one update, so that none of them can change or
    // refuse the path before the run sees it.
    rows("ALTER TABLE asistan DISABLE TRIGGER USER; UPDATE asistan SET yol = '" + foreign +
         "'; ALTER TABLE asistan ENABLE TRIGGER USER");
    TestAssistant t(Station::shared());
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported());
    EXPECT_EQ(t.a->context.lines().filter("Windows-1254").size(), 1) << t.a->context.lines().join('\n').toStdString();
    // No row, nothing in the folder and the flag still true: the refusal comes before any of the
    // run's effects.
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "0");
    EXPECT_TRUE(QDir(foreign).isEmpty());
    EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
}

// Each case plants one fault, then checks the lines, the number of calls, the rows and what must
// have stayed untouched.
TEST_F(Backup, FailuresAreLinesAndLeaveEverythingElseAlone) {
    Station& s = Station::shared();
    TempDir outside;
    write(outside.file("target"), "not the backup's to touch");
    const QString earlier = "an earlier good backup of the day";
    // Held outside the cases so that a disk mounted by prepare() lasts through the run and
    // check(); it is released at the end of each round.
    std::unique_ptr<Mount> mount;
    // A small disk that holds the database's backup and its archive by the server's figures.
    const auto roomFor = [&](const QString& database) {
        const qint64 size = s.psql(database, "SELECT pg_database_size(current_database())").toLongLong();
        // Room for the backup and an archive of the same size, plus 4 MB. A database of 10485760
        // bytes gives 20480 + 4096, so size=24576k.
        return QStringLiteral("size=%1k,mode=0777").arg((2 * size) / 1024 + 4096);
    };

    struct Case {
        const char* what;
        std::function<void()> prepare;
        // Only the start of a line is compared, since the rest may be an error text from the
        // server or the system.
        std::vector<QString> lines; // each line starts with its text, in order
        // Zero means that the run was refused before the server was asked at all.
        int calls;
        QString rows; // as listed()
        std::function<void()> check;
    };
    const QString day = "[07/03/2026 ] ";
    const QString full = folder + "full";
    // The expected texts are put together here, once, from the folder's name. They hold for all
    // cases because SetUp() gives folder the same value each time.
    const Case cases[] = {
        {"missing folder",
         [&] { rows("UPDATE asistan SET yol = '" + folder + "nosuch/'"); },
         {day + "Yedekleme yapılamadı: " + folder + "nosuch: klasör yok."},
         0,
         "",
         {}},
        {"read-only folder",
         [&] {
             // The disk itself is read-only, since permission bits would not stop a test that runs
             // as root, as mounting requires.
             mount = std::make_unique<Mount>(folder + "ro", "size=1m,mode=0777,ro");
             ASSERT_TRUE(mount->mounted());
             rows("UPDATE asistan SET yol = '" + folder + "ro/'");
         },
         {day + "Yedekleme yapılamadı: " + folder + "ro: klasöre yazılamıyor"},
         0,
         "",
         {}},
        {"empty folder setting",
         [&] { rows("UPDATE asistan SET yol = ''"); },
         {day + "Yedekleme yapılamadı: yedekleme klasörü tam bir yol değil."},
         0,
         "",
         {}},
        {"relative folder setting",
         [&] { rows("UPDATE asistan SET yol = 'yedek/'"); },
         {day + "Yedekleme yapılamadı: yedekleme klasörü tam bir yol değil."},
         0,
         "",
         {}},
        {"no settings row",
         [&] { rows("DELETE FROM asistan"); },
         {day + "Yedekleme yapılamadı: yedekleme klasörü tam bir yol değil."},
         0,
         "",
         {}},
        {"full disk during the dump",
         [&] {
             // Room for the backup by the server's figures; the disk fills once the dump is under way.
             mount = std::make_unique<Mount>(full, roomFor("BIG_2026"));
             ASSERT_TRUE(mount->mounted());
             rows("INSERT INTO fault VALUES ('BIG_2026', 'squeeze', '" + full + "|200000')");
             // An earlier file at the very path the dump is meant for: a failed dump must leave it
             // whole, so the new one may not be written over it directly.
             write(full + "/BIG_2026_2026_3_7.bak", earlier.toUtf8());
             // SetUp() does not list BIG, so that the other tests need not dump its large table.
             rows("INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (6, 'BIG', 2026, true)");
             only("'BIG'");
             // BIG is also named online, so the case shows that the flag is set back after a
             // failed dump.
             rows("UPDATE asistan SET yol = '" + full + "/', firma = 'BIG_2026'");
         },
         {day + "BIG_2026 yedeklenemedi: "},
         1,
         "",
         [&] {
             EXPECT_EQ(contents(full + "/BIG_2026_2026_3_7.bak"), earlier.toUtf8());
             EXPECT_FALSE(QFileInfo::exists(full + "/BIG_2026_2026_3_7.zip"));
             EXPECT_TRUE(temporaries(full).isEmpty()) << temporaries(full).join(' ').toStdString();
             EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
         }},
        {"full disk during archiving",
         [&] {
             // The disk has room for both files at the start, so the dump succeeds and only the
             // archive fails. The backup and its row stay valid; only the run counts as failed.
             mount = std::make_unique<Mount>(full, roomFor("ABC_2026"));
             ASSERT_TRUE(mount->mounted());
             only("'ABC'");
             rows("UPDATE asistan SET yol = '" + full +
                  "/';"
                  "INSERT INTO fault VALUES ('ABC_2026', 'fill', '" +
                  full + "')");
         },
         {day + "ABC veritabanı yedeklendi.", day + "ABC_2026 yedeği arşivlenemedi: "},
         1,
         "ABC_2026|" + full + "/ABC_2026_2026_3_7.bak|2026-03-07",
         [&] {
             EXPECT_TRUE(wholeBackup(full + "/ABC_2026_2026_3_7.bak"));
             EXPECT_FALSE(QFileInfo::exists(full + "/ABC_2026_2026_3_7.zip"));
             EXPECT_TRUE(temporaries(full).isEmpty()) << temporaries(full).join(' ').toStdString();
         }},
        {"a folder at the archive's path",
         [&] {
             only("'ABC'");
             // A file cannot take the place of a folder, so archiving fails after a good backup.
             // The folder must still be there afterwards.
             QDir().mkpath(folder + "ABC_2026_2026_3_7.zip");
         },
         {day + "ABC veritabanı yedeklendi.", day + "ABC_2026 yedeği arşivlenemedi: "},
         1,
         "ABC_2026|" + folder + "ABC_2026_2026_3_7.bak|2026-03-07",
         [&] { EXPECT_TRUE(QFileInfo(folder + "ABC_2026_2026_3_7.zip").isDir()); }},
        {"hostile company names",
         [&] {
             // The company's name becomes part of a path. '../../kacak' after the backup folder
             // would lead two levels up, to a file beside the station's folder, which the check
             // looks for. The bad names are refused without a call, so the one call is ABC's, and
             // the tab is shown as '?' in its line.
             rows("DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                  " (1, '../../kacak', 2026, true), (2, 'ka' || chr(9) || 'cak', 2026, true),"
                  " (3, 'C:kacak', 2026, true), (4, '..kacak', 2026, true), (5, 'ABC', 2026, true)");
         },
         {day + "../../kacak_2026 yedeklenemedi: veritabanı adı kullanılamaz (klasör ayıracı).",
          day + "ka?cak_2026 yedeklenemedi: veritabanı adı kullanılamaz (denetim karakteri).",
          day + "C:kacak_2026 yedeklenemedi: veritabanı adı kullanılamaz (sürücü adı).",
          day + "..kacak_2026 yedeklenemedi: veritabanı adı kullanılamaz ('..').", day + "ABC veritabanı yedeklendi.",
          day + "ABC yedeği doğrulandı."},
         1,
         "ABC_2026|" + folder + "ABC_2026_2026_3_7.bak|2026-03-07",
         [&] {
             EXPECT_FALSE(QFileInfo::exists(s.dir() + "/../kacak_2026_2026_3_7.bak"));
             // Exactly ABC's two files, so none of the refused names left anything in the folder.
             EXPECT_EQ(QDir(folder).entryList(QDir::Files),
                       QStringList({"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"}));
         }},
        {"a link at the backup path",
         [&] {
             only("'ABC', 'XYZ'");
             // Writing through the link would overwrite a file outside the backup folder. ABC is
             // refused without a call, the link and its target stay as they were, and XYZ is still
             // backed up.
             QFile::link(outside.file("target"), folder + "ABC_2026_2026_3_7.bak");
         },
         {day + "ABC_2026 yedeklenemedi: " + folder + "ABC_2026_2026_3_7.bak bir dosya değil",
          day + "XYZ veritabanı yedeklendi.", day + "XYZ yedeği doğrulandı."},
         1,
         "XYZ_2026|" + folder + "XYZ_2026_2026_3_7.bak|2026-03-07",
         [&] {
             EXPECT_EQ(contents(outside.file("target")), "not the backup's to touch");
             EXPECT_TRUE(QFileInfo(folder + "ABC_2026_2026_3_7.bak").isSymLink());
             EXPECT_FALSE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.zip"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the tables and the folder back before the case changes them; prepare() has to come
        // after it and before the assistant is built.
        SetUp();
        c.prepare();
        {
            TestAssistant t(s);
            EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported())
                << "a failed company fails the run";
            const QStringList& got = t.a->context.lines();
            // Stops before the loop, which would read past the end of a shorter list.
            ASSERT_EQ(size_t(got.size()), c.lines.size()) << got.join('\n').toStdString();
            for (size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_TRUE(got[int(i)].startsWith(c.lines[i])) << got[int(i)].toStdString();
            EXPECT_EQ(backupCalls(s), c.calls);
            EXPECT_EQ(listed(), c.rows);
            if (c.check) c.check();
            // A run that failed for a company, or was refused for its folder, still keeps its
            // minute. The connection failure tested further down leaves the idle value instead.
            EXPECT_EQ(t.a->backup.yedeksaati, "07:30");
        }
        // The assistant is gone by now, so nothing of it keeps the disk busy, and the next SetUp()
        // finds an ordinary folder.
        mount.reset();
        // Nothing beside the station's folders, nor in the server's own data folder.
        EXPECT_EQ(
            QProcess::execute(
                "sh", {"-c", "! find \"$0\" -name '*kacak*' -o -name '*.bak' -path '*/pg/*' | grep -q .", s.dir()}),
            0);
    }
}

// A clock that moves on at every reading: a run that starts a minute before midnight ends the next day.
class RacingClock : public Clock {
public:
    QDateTime now() const override {
        QDateTime r = t;
        // Each reading returns the old time and then moves on 20 seconds: 23:59:20, 23:59:40, and
        // the third is 00:00:00 on 8 March.
        t = t.addSecs(20);
        return r;
    }
    // Mutable because now() is const in the interface, yet every reading has to change the time.
    mutable QDateTime t{QDate(2026, 3, 7), QTime(23, 59, 20)};
};

TEST_F(Backup, OneDatePerCompanyAcrossMidnight) {
    only("'ABC', 'XYZ'");
    Station& s = Station::shared();
    TestAssistant application(s); // the application object the timers need
    RecordingPrompter prompter;
    RacingClock clock;
    // Built by hand so that it runs on the racing clock. The credentials have to be set before the
    // connection is opened, and the system tables are opened over that connection.
    Assistant a(Paths(s.dir()), s.install(), prompter, clock);
    a.context.creds = s.credentials();
    a.tables.aconn = a.context.openOdbc("tervansys");
    openSystemTables(a.context, a.tables);
    EXPECT_TRUE(yedekle(a.context, a.tables, a.backup, a.scheduler.tipp).ran());
    const QStringList dosya =
        rows("SELECT dosya || '|' || to_char(tarih, 'DD/MM/YYYY') FROM backups ORDER BY sira").split('\n');
    ASSERT_EQ(dosya.size(), 2);
    ASSERT_EQ(a.context.lines().size(), 4);
    const QStringList firma = {"ABC", "XYZ"};
    for (int i = 0; i < 2; ++i) {
        const QString date = dosya[i].section('|', 1);
        // The date is taken from the row, and the path, the log line and the file are then checked
        // against it. A run that read the clock anew for each of them could give them different
        // dates.
        const QDate d = QDate::fromString(date, "dd/MM/yyyy");
        EXPECT_EQ(dosya[i].section('|', 0, 0), backupFilePath(folder, firma[i] + "_2026", d));
        // Each company has two lines, backed up and verified, so its first one is at 0 for ABC and
        // 2 for XYZ.
        EXPECT_EQ(a.context.lines()[2 * i], "[" + date + " ] " + firma[i] + " veritabanı yedeklendi.");
        EXPECT_TRUE(QFileInfo::exists(backupFilePath(folder, firma[i] + "_2026", d)));
    }
    // If both companies had the same date, the checks above would pass without testing anything.
    EXPECT_NE(dosya[0].section('|', 1), dosya[1].section('|', 1)) << "the run did cross midnight";
}

// Refused sends of the online flag and of the row: each an error line naming the database.
TEST_F(Backup, RefusedSendsAreErrors) {
    Station& s = Station::shared();
    only("'ABC', 'XYZ'");
    const QString day = "[07/03/2026 ] ";
    struct Case {
        const char* what;
        // Put between CREATE TRIGGER refuse and EXECUTE FUNCTION. The WHEN condition picks the
        // step that is refused: NOT NEW.online stops the clearing, NEW.online stops the setting
        // back.
        const char* trigger; // a row trigger that refuses
        QString online;      // the database the settings row names online
        std::vector<QString> lines;
        // As psql prints it. Only a refused setting back leaves the flag at f.
        QString onlineAfter;
        int calls;
    } cases[] = {
        // The backup goes ahead with the database left online, and so does the next company.
        {"clearing refused",
         "BEFORE UPDATE ON asistan FOR EACH ROW WHEN (NOT NEW.online)",
         "ABC_2026",
         {day + "ABC_2026 çevrimiçi bayrağı kapatılamadı: ", day + "ABC veritabanı yedeklendi.",
          day + "ABC yedeği doğrulandı.", day + "XYZ veritabanı yedeklendi.", day + "XYZ yedeği doğrulandı."},
         "t",
         2},
        // The company's files are done, then the run ends: XYZ is not backed up.
        {"setting back refused",
         "BEFORE UPDATE ON asistan FOR EACH ROW WHEN (NEW.online)",
         "ABC_2026",
         {day + "ABC_2026 çevrimiçi bayrağı geri alınamadı: ", day + "ABC veritabanı yedeklendi.",
          day + "ABC yedeği doğrulandı."},
         "f",
         1},
        {"row refused",
         "BEFORE INSERT ON backups FOR EACH ROW",
         "XYZ_2026",
         {day + "ABC veritabanı yedeklendi.", day + "ABC yedeği doğrulandı.",
          day + "ABC_2026 yedek kaydı yazılamadı: ", day + "XYZ veritabanı yedeklendi.", day + "XYZ yedeği doğrulandı.",
          day + "XYZ_2026 yedek kaydı yazılamadı: "},
         "t",
         2},
    };
    // The exception aborts the statement that fired the trigger, and its text must turn up in the
    // run's error line.
    s.psql("tervansys", "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS"
                        " $$BEGIN RAISE EXCEPTION 'refused by the test'; END$$");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        only("'ABC', 'XYZ'");
        // Has to come before the trigger is made: the row is online, so the trigger on NEW.online
        // would refuse this update as well.
        rows("UPDATE asistan SET firma = '" + c.online + "'");
        // DROP TRIGGER needs the table's name, which is found in the trigger's own text.
        const QString table = QString(c.trigger).contains("backups") ? "backups" : "asistan";
        s.psql("tervansys", QString("CREATE TRIGGER refuse %1 EXECUTE FUNCTION refuse()").arg(c.trigger));
        {
            TestAssistant t(s);
            EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported());
            const QStringList& got = t.a->context.lines();
            ASSERT_EQ(size_t(got.size()), c.lines.size()) << got.join('\n').toStdString();
            for (size_t i = 0; i < c.lines.size(); ++i) {
                EXPECT_TRUE(got[int(i)].startsWith(c.lines[i])) << got[int(i)].toStdString();
                // Only the error lines hold a colon; the date in front and the lines for success
                // have none.
                if (c.lines[i].contains(":")) {
                    EXPECT_TRUE(got[int(i)].contains("refused by the test")) << got[int(i)].toStdString();
                }
            }
            EXPECT_EQ(rows("SELECT online FROM asistan"), c.onlineAfter);
            EXPECT_EQ(backupCalls(s), c.calls);
        }
        // Dropped before the follow-up run below, which could not set the flag back otherwise.
        s.psql("tervansys", "DROP TRIGGER refuse ON " + table);
        if (c.onlineAfter == "f") {
            // The record stayed: the next run sets the flag back first and says so.
            TestAssistant t(s);
            t.clock.advance(60);
            EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran());
            EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
            ASSERT_FALSE(t.a->context.lines().isEmpty());
            EXPECT_TRUE(t.a->context.lines()[0].contains(c.online + " yarım kalan"))
                << t.a->context.lines()[0].toStdString();
            // Once the flag is back its record is gone, so a later run does not set it again.
            EXPECT_TRUE(flagRecordKeys(Paths(s.dir()), "online-").isEmpty());
        }
    }
}

// A kill in the middle leaves temporary files; the next run removes those of dead processes, even
// one that archives nothing (GHOST's call fails).
TEST_F(Backup, LeftoversOfADeadRunAreRemoved) {
    only("'GHOST'");
    const QString dead = QString::number(deadPid());
    // This process is alive, so a file bearing its number belongs to a run that may still be
    // writing it.
    const QString mine = QString::number(QCoreApplication::applicationPid());
    write(folder + ".ruradiz-yedek-" + dead + "-x1.bak", "half a dump");
    // The process number stands in the middle of the name; what follows it, even after .zip, must
    // not keep the file from being recognised.
    write(folder + ".ruradiz-zip-" + dead + "-x2.zip.Ab3dEf", "half an archive");
    write(folder + ".ruradiz-yedek-" + mine + "-x3.bak", "a live run's");
    // Looks much like an archive but lacks the .ruradiz- prefix, so it has to stay.
    write(folder + "ABC_2026_2026_3_7.zip.keep", "a user's file");
    TestAssistant t(Station::shared());
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported());
    EXPECT_EQ(temporaries(folder), QStringList({".ruradiz-yedek-" + mine + "-x3.bak"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "ABC_2026_2026_3_7.zip.keep"));
}

// A run sets back only a flag that it cleared itself. Turning this one on at the end would put
// online a database that was offline before.
TEST_F(Backup, OfflineFlagLeftAloneWhenAlreadyFalse) {
    rows("UPDATE asistan SET online = false");
    TestAssistant t(Station::shared());
    // The outcome is not checked: GHOST is marked, so the run fails for a reason that has nothing
    // to do with the flag.
    yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp);
    EXPECT_EQ(rows("SELECT online FROM asistan"), "f");
    EXPECT_EQ(rows("SELECT count(*) FROM seen WHERE online"), "0");
}

TEST_F(Backup, FolderWithoutTrailingSeparatorIsGluedAsStored) {
    only("'ABC'");
    // No folder named glued exists. The text is only the start of the file name, so ABC's backup
    // lies in yedek as gluedABC_2026_2026_3_7.bak.
    rows("UPDATE asistan SET yol = '" + folder + "glued'");
    TestAssistant t(Station::shared());
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran());
    EXPECT_TRUE(QFileInfo::exists(folder + "gluedABC_2026_2026_3_7.bak"));
    EXPECT_TRUE(QFileInfo::exists(folder + "gluedABC_2026_2026_3_7.zip"));
    EXPECT_EQ(listed(), "ABC_2026|" + folder + "gluedABC_2026_2026_3_7.bak|2026-03-07");
}

TEST_F(Backup, ConnectionFailureEndsTheRunRestoringTheFlag) {
    // ABC is the first company, so the failure strikes while the flag of the database named online
    // is at stake.
    rows("UPDATE asistan SET firma = 'ABC_2026'");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    a.Timer1().start(10000);
    // Changed only after the assistant has opened its system tables, so it is the connection made
    // for the backup that fails, not the start.
    a.context.creds.pas = "not the password";
    const Outcome ran = yedekle(a.context, a.tables, a.backup, a.scheduler.tipp);
    ASSERT_TRUE(ran.endingFailure()) << "no error";
    // A company whose database is missing gets a line and the run goes on; a connection that
    // cannot be made ends the run at the first company.
    EXPECT_EQ(ran.endingFailure()->then, Failure::Then::EndRun);
    EXPECT_TRUE(ran.endingFailure()->text.startsWith("ABC_2026 yedeklenemedi: "))
        << ran.endingFailure()->text.toStdString();
    EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
    EXPECT_TRUE(a.Timer1().isActive());
    // The guard is let go, so this minute does not count as done, unlike after a run that reached
    // its end.
    EXPECT_EQ(a.backup.yedeksaati, backupIdle);
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "0");
    EXPECT_TRUE(flagRecordKeys(Paths(Station::shared().dir()), "online-").isEmpty());
}

TEST(BackupPath, Form) {
    EXPECT_EQ(backupFilePath("D:\\YEDEK\\", "ABC_2026", QDate(2026, 3, 7)), "D:\\YEDEK\\ABC_2026_2026_3_7.bak");
    // Without a separator at the end of the folder none is added, and a month or day of two digits
    // is written as it is.
    EXPECT_EQ(backupFilePath("D:\\YEDEK", "ABC_2026", QDate(2026, 12, 25)), "D:\\YEDEKABC_2026_2026_12_25.bak");
}

TEST(BackupPath, UnsafeNames) {
    // Blanks, Turkish letters and single dots are ordinary parts of a company's name and must not
    // be refused.
    for (const char* good : {"ABC_2026", "Şirket A.Ş._2026", "a.b_2026"})
        EXPECT_TRUE(usableDatabaseName(QString::fromUtf8(good))) << good;
    // Separators, a drive colon, two dots at the start, control characters (a line break and 0x7f)
    // and the empty name, each of which must be refused by itself.
    for (const char* bad :
         {"../x_2026", "a/b_2026", "a\\b_2026", "C:x_2026", "..x_2026", "a\nb_2026", "a\x7f_2026", ""})
        EXPECT_FALSE(usableDatabaseName(QString::fromUtf8(bad))) << bad;
}

TEST_F(Backup, RunFromTheCommandLine) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The program is a process of its own and cannot be given the test's clock. With the '@' the
    // faked clock starts at this time and runs on, so time limits in the program still pass.
    env.insert("FAKETIME", "@2026-03-07 07:30:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    ProgramRun r = runProgram({"--root", Station::shared().dir(), "--run", "yedekle"}, 120000, env);
    // Exit status 3 tells the caller that a company failed, although ABC and XYZ were backed up.
    EXPECT_EQ(r.exitCode, 3) << "GHOST failed: " << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("[07/03/2026 ] GHOST_2026 yedeklenemedi: ")) << r.out.toStdString();

    only("'ABC', 'XYZ'");
    rows("DELETE FROM backups");
    // Starts at the same faked minute as the run before, yet works again: the guard against a
    // second run lives in the process and ends with it.
    r = runProgram({"--root", Station::shared().dir(), "--run", "yedekle"}, 120000, env);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Compared whole, so any further line on the output would fail the test.
    EXPECT_EQ(r.out, "[07/03/2026 ] ABC veritabanı yedeklendi.\n[07/03/2026 ] ABC yedeği doğrulandı.\n"
                     "[07/03/2026 ] XYZ veritabanı yedeklendi.\n[07/03/2026 ] XYZ yedeği doğrulandı.\n");
    EXPECT_EQ(rows("SELECT count(*) FROM backups"), "2");
    const QString file = folder + "ABC_2026_2026_3_7";
    EXPECT_TRUE(wholeBackup(file + ".bak"));
    EXPECT_EQ(run("unzip", {"-tq", file + ".zip"}), 0);
}

// A history folder that cannot take the day's file, read-only or on a full disk: the backup is
// made and the caller is told on a line of its own. The job did its work, so the exit status
// stays 0; a caller that repeats failed runs would otherwise make the backup again.
TEST_F(Backup, ARunWhoseHistoryCannotBeWrittenSaysSo) {
    only("'ABC'");
    const QString log = Station::shared().dir() + "/TervanVizedar/log";
    QDir().mkpath(log);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", "@2026-03-07 07:30:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    const QStringList args{"--root", Station::shared().dir(), "--run", "yedekle"};
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        rows("DELETE FROM backups");
        ProgramRun r;
        if (full) {
            // Covers the log folder only while this scope lasts; the program has to run inside it.
            SmallDisk disk(log, "64k");
            ASSERT_TRUE(disk.mounted) << "needs root to mount a small disk";
            QFile filler(log + "/dolgu");
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // flush() is needed because QFile buffers what it is given: write() alone could report
            // success after the disk is full. The loop ends at the first block that does not fit.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            r = runProgram(args, 120000, env);
        } else {
            QFile::remove(log + "/2026-03-07.log"); // the day's file has to be made
            // Stays locked until the end of the scope, so the program runs while the folder is
            // read-only.
            ReadOnlyDir locked(log);
            r = runProgram(args, 120000, env);
        }
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("[07/03/2026 ] ABC veritabanı yedeklendi.\n")) << r.out.toStdString();
        // The run prints more than one line for the history, but the trouble is told only once.
        EXPECT_EQ(r.out.count("[07/03/2026 ] Geçmiş dosyası yazılamadı: "), 1) << r.out.toStdString();
        EXPECT_EQ(rows("SELECT count(*) FROM backups"), "1");
    }
}

// No record, no clearing: with the installation folder read-only the flag stays true, the line
// names the database, and the backup still goes ahead.
TEST_F(Backup, FlagNotClearedWithoutItsRecord) {
    only("'XYZ'");
    TestAssistant t(Station::shared());
    {
        // Locks the folder that takes the flag's record for the length of the run only, so that
        // later tests can write there again.
        const ReadOnlyDir locked(Paths(Station::shared().dir()).installFolder());
        EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported());
    }
    // The refused clearing, the backup and its verification. The run counts as failed because of
    // the first, although the backup is whole.
    ASSERT_EQ(t.a->context.lines().size(), 3) << t.a->context.lines().join('\n').toStdString();
    EXPECT_TRUE(t.a->context.lines()[0].startsWith(
        "[07/03/2026 ] XYZ_2026 çevrimiçi bayrağı kapatılamadı: XYZ_2026: çevrimiçi"))
        << t.a->context.lines()[0].toStdString();
    EXPECT_EQ(t.a->context.lines()[1], "[07/03/2026 ] XYZ veritabanı yedeklendi.");
    EXPECT_EQ(rows("SELECT count(*) FROM seen WHERE online"), "1") << "online throughout the call";
    EXPECT_EQ(rows("SELECT online FROM asistan"), "t");
    EXPECT_TRUE(wholeBackup(folder + "XYZ_2026_2026_3_7.bak"));
}
