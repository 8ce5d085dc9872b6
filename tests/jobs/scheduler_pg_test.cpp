// Scheduler ticks on the station, with a settable clock.
#include "jobs/scheduler/tick.h"
#include "tests/support/assistantfixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Calls schedulerTick by hand at chosen moments and reads the outcome from the context's lines and
// the backups table. SetUp puts the station's settings row back to a daily 07:30 backup of one
// company, and settings() changes it for a single test. A fixture made without a time starts on 7
// March 2026 within the 07:30 minute. Ticks share state on the assistant, above all
// backup.yedeksaati, which holds the minute already served or backupIdle. A backup that succeeds
// writes two lines, made and verified, so the line counts tell how often it ran.
class Scheduler : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Station::shared().addCompany("ABC_2026"); }

    void SetUp() override {
        Station& s = Station::shared();
        // The row belongs to a station shared by all tests, so every switch some test turns on is
        // set back here. The weekday boxes are not, and the weekly test clears them itself.
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                            "UPDATE asistan SET yol = '" +
                                s.dir() +
                                "/yedek/', firma = '', online = false,"
                                " duzenleme = 0, dguncelle = 0, yedekleme = 1, y_gunayyil = 'G', y_saat = '07:30:00'");
    }

    int backupRows() { return Station::shared().psql("tervansys", "SELECT count(*) FROM backups").toInt(); }
    // The text becomes the SET list as it stands, with no WHERE.
    void settings(const QString& set) { Station::shared().psql("tervansys", "UPDATE asistan SET " + set); }
};
} // namespace

TEST_F(Scheduler, BackupRunsOncePerMinuteAndTheGuardResets) {
    TestAssistant t(Station::shared(), QDateTime(QDate(2026, 3, 7), QTime(7, 29, 50)));
    Assistant& a = *t.a;
    a.backup.yedeksaati = backupIdle;
    schedulerTick(a);
    EXPECT_EQ(a.backup.yedeksaati, backupIdle);
    EXPECT_TRUE(a.context.lines().isEmpty());
    // From 07:29:50 the six ticks fall at 07:30:00, 07:30:10 and so on to 07:30:50, all in the
    // backup's minute, yet only one may run it.
    for (int i = 0; i < 6; ++i) {
        t.clock.advance(10);
        schedulerTick(a);
    }
    EXPECT_EQ(a.context.lines(),
              QStringList({"[07/03/2026 ] ABC veritabanı yedeklendi.", "[07/03/2026 ] ABC yedeği doğrulandı."}));
    EXPECT_EQ(a.backup.yedeksaati, "07:30");
    t.clock.advance(10); // 07:31:00
    schedulerTick(a);
    // Back to idle once the minute is over; otherwise the guard would still read 07:30 when that
    // time comes round the next day.
    EXPECT_EQ(a.backup.yedeksaati, backupIdle);
    EXPECT_EQ(a.context.lines().size(), 2);
}

TEST_F(Scheduler, MidnightBackupRuns) {
    // Midnight is the zero value of a time, and must still count as a time that was set.
    settings("y_saat = '00:00:00'");
    TestAssistant t(Station::shared(), QDateTime(QDate(2026, 3, 8), QTime(0, 0, 5)));
    t.a->backup.yedeksaati = backupIdle;
    schedulerTick(*t.a);
    EXPECT_EQ(t.a->context.lines(),
              QStringList({"[08/03/2026 ] ABC veritabanı yedeklendi.", "[08/03/2026 ] ABC yedeği doğrulandı."}));
    EXPECT_EQ(backupRows(), 1);
}

TEST_F(Scheduler, BackupBeforeRecalculationInTheSameMinute) {
    settings(
        "dguncelle = 1, dg_gunayyil = 'G', dg_saat = '07:30:00', duzenleme = 1, d_gunayyil = 'G', d_saat = '07:30:00'");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    a.backup.yedeksaati = backupIdle;
    // A copy of the real table with only the recalculation's work replaced, so the order and
    // schedules under test are the real ones.
    std::vector<Job> jobs = jobTable();
    for (Job& j : jobs)
        if (j.name == "dguncellestir")
            j.run = [&a](Assistant&) -> Outcome {
                a.context.addLine("recalculated");
                return Outcome::Ran;
            };
    schedulerTick(a, jobs);
    EXPECT_EQ(a.context.lines(), QStringList({"[07/03/2026 ] ABC veritabanı yedeklendi.",
                                              "[07/03/2026 ] ABC yedeği doğrulandı.", "recalculated"}));
    // No guard for the recalculation: every tick of the minute runs it again.
    t.clock.advance(10);
    schedulerTick(a, jobs);
    // Three lines plus one: the backup's guard held it back in the same minute while the
    // recalculation ran again.
    EXPECT_EQ(a.context.lines().size(), 4);
    EXPECT_EQ(a.context.lines().last(), "recalculated");
}

TEST_F(Scheduler, UnreachableServerWritesTheErrorLineAndRunsNothing) {
    Station& s = Station::shared();
    TestAssistant t(s);
    Assistant& a = *t.a;
    a.backup.yedeksaati = backupIdle;
    const QString ini = s.dir() + "/TervanSQL/giris.ini";
    // With the ini file moved away the tick cannot read the server's login. The file is put back
    // before anything is asserted on the outcome, so a failed check does not leave the shared
    // station without it.
    ASSERT_TRUE(QFile::rename(ini, ini + ".away"));
    schedulerTick(a);
    t.clock.advance(10);
    schedulerTick(a);
    ASSERT_TRUE(QFile::rename(ini + ".away", ini));
    // One line per tick: a repeated failure is written again, not held back.
    ASSERT_EQ(a.context.lines().size(), 2);
    // No backup has run yet, so the label before the dash is empty.
    for (const QString& line : a.context.lines())
        EXPECT_TRUE(line.startsWith("[  - 07/03/2026 ] ")) << line.toStdString();
    EXPECT_EQ(backupRows(), 0);
    EXPECT_TRUE(a.context.creds.srv.isEmpty());

    // The system tables stay usable meanwhile; with the file back the next tick runs the backup.
    t.clock.advance(10);
    // Only 20 seconds after the start, so this is an ordinary run within the minute and no late
    // line is expected: two error lines plus two from the backup.
    schedulerTick(a);
    EXPECT_EQ(a.context.lines().size(), 4);
    EXPECT_EQ(a.context.lines()[2], "[07/03/2026 ] ABC veritabanı yedeklendi.");
    EXPECT_EQ(a.context.lines()[3], "[07/03/2026 ] ABC yedeği doğrulandı.");

    // After a backup run the label is "Yedekleme".
    ASSERT_TRUE(QFile::rename(ini, ini + ".away"));
    // Moves past the backup's minute, so this tick has nothing but the failure to report.
    t.clock.advance(60);
    schedulerTick(a);
    ASSERT_TRUE(QFile::rename(ini + ".away", ini));
    EXPECT_TRUE(a.context.lines().last().startsWith("[ Yedekleme - 07/03/2026 ] "))
        << a.context.lines().last().toStdString();
}

TEST_F(Scheduler, MalformedPasswordEntryIsReportedWithoutItsValue) {
    Station& s = Station::shared();
    TestAssistant t(s);
    const QString ini = s.dir() + "/TervanSQL/giris.ini";
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Keeps the real server name so that the password entry is the only thing wrong with the file.
    f.write("[cs]\r\nserver=" + t.a->context.creds.srv.toUtf8() + "\r\nuser=sa\r\npassword=XYZ1\r\n");
    f.close();
    schedulerTick(*t.a);
    // The original bytes go back before the checks, because an ASSERT that fails would leave the
    // test at once.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(original);
    f.close();
    ASSERT_EQ(t.a->context.lines().size(), 1);
    EXPECT_TRUE(t.a->context.lines()[0].contains("password"));
    // The line names the entry at fault but must not carry its value into the log.
    EXPECT_FALSE(t.a->context.lines()[0].contains("XYZ1"));
    EXPECT_EQ(backupRows(), 0);
}

TEST_F(Scheduler, ATickNeverReentersThroughANestedLoop) {
    settings("yedekleme = 0, dguncelle = 1, dg_gunayyil = 'G', dg_saat = '07:30:00'");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    int runs = 0;
    std::vector<Job> jobs;
    // As if a message box of the job let Timer1 fire meanwhile.
    jobs.push_back({.name = "dguncellestir",
                    .run = [&](Assistant&) -> Outcome {
                        ++runs;
                        // The recalculation has no guard for its minute, so without a block on
                        // nested ticks this call would start the job again, and that one again,
                        // without end.
                        schedulerTick(a, jobs);
                        return Outcome::Ran;
                    },
                    .scheduleSwitch = "dguncelle",
                    .schedulePrefix = "dg_"});
    schedulerTick(a, jobs);
    EXPECT_EQ(runs, 1);
    // The block has to lift when the outer tick ends, or the scheduler would stay silent after its
    // first job.
    schedulerTick(a, jobs);
    EXPECT_EQ(runs, 2);
}

TEST_F(Scheduler, MissingColumnEndsTheRunWithAnErrorLineAndLosesNothing) {
    Station& s = Station::shared();
    // The online flag is true going in and must still read 't' at the end: a run that failed may
    // not clear it.
    settings("firma = 'ABC_2026', online = true");
    s.psql("tervansys", "ALTER TABLE asistan RENAME COLUMN yol TO yol_eski");
    TestAssistant t(s);
    Assistant& a = *t.a;
    schedulerTick(a);
    // Renamed back before the checks, since other tests use the same table.
    s.psql("tervansys", "ALTER TABLE asistan RENAME COLUMN yol_eski TO yol");
    ASSERT_EQ(a.context.lines().size(), 1);
    EXPECT_TRUE(a.context.lines()[0].startsWith("[ Yedekleme - 07/03/2026 ] ")) << a.context.lines()[0].toStdString();
    // Compared without regard to case, as the error may write the column name either way.
    EXPECT_TRUE(a.context.lines()[0].contains("YOL", Qt::CaseInsensitive)) << a.context.lines()[0].toStdString();
    EXPECT_EQ(backupRows(), 0);
    EXPECT_EQ(s.psql("tervansys", "SELECT online FROM asistan"), "t");
    // An error inside a run must not stop the timer that brings the next tick.
    EXPECT_TRUE(a.Timer1().isActive());
}

// The weekly boxes as the stored row holds them are weekdays: PAZARTESİ = y_gun1 ... PAZAR = y_gun7.
TEST_F(Scheduler, WeeklyBackupFallsOnTheTickedWeekdays) {
    // The 2 March case tells weekdays from days of the month: read as a date, y_gun2 would match
    // the 2nd, but that day is a Monday and the box means Tuesday.
    struct Case {
        const char* boxes;
        QDate day;
        bool runs;
    } cases[] = {
        {"y_gun1 = 1, y_gun2 = 1, y_gun3 = 1, y_gun4 = 1, y_gun5 = 1, y_gun6 = 1, y_gun7 = 1", QDate(2026, 12, 22),
         true},
        {"y_gun2 = 1", QDate(2026, 12, 22), true},  // a Tuesday
        {"y_gun2 = 1", QDate(2026, 12, 21), false}, // a Monday
        {"y_gun2 = 1", QDate(2026, 3, 2), false},   // the 2nd, a Monday
        {"y_gun7 = 1", QDate(2026, 3, 8), true},    // a Sunday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boxes << " " << c.day.toString(Qt::ISODate).toStdString());
        // All seven boxes are cleared first because c.boxes sets only those it names, and ticks
        // from the case before would remain.
        settings(
            "y_gunayyil = 'A', y_gun1 = 0, y_gun2 = 0, y_gun3 = 0, y_gun4 = 0, y_gun5 = 0, y_gun6 = 0, y_gun7 = 0");
        settings(c.boxes);
        // A new assistant for each case, so neither the guard nor earlier lines carry over.
        TestAssistant t(Station::shared(), QDateTime(c.day, QTime(7, 30, 5)));
        t.a->backup.yedeksaati = backupIdle;
        schedulerTick(*t.a);
        EXPECT_EQ(t.a->context.lines().size(), c.runs ? 2 : 0) << t.a->context.lines().join('\n').toStdString();
    }
}

// The thread was held through the minute of the backup (a recalculation behind a lock): the tick
// after it runs the backup late and says why; the tick after that does not run it again.
TEST_F(Scheduler, AMinutePassedWhileTheThreadWasHeldRunsLateOnceAndSaysWhy) {
    TestAssistant t(Station::shared(), QDateTime(QDate(2026, 3, 7), QTime(7, 29, 55)));
    Assistant& a = *t.a;
    a.backup.yedeksaati = backupIdle;
    schedulerTick(a);
    EXPECT_TRUE(a.context.lines().isEmpty());
    // Names the job that held the thread; it comes back in brackets in the late line as the
    // reason.
    a.scheduler.heldBy = "dguncellestir";
    // From 07:29:55 to 07:31:35, so no tick at all fell within 07:30.
    t.clock.advance(100); // 07:31:35
    schedulerTick(a);
    // The late line gives the minute that was due, not the time it really ran, and comes before
    // the backup's own two lines.
    EXPECT_EQ(a.context.lines(),
              QStringList({"[07/03/2026 ] Geç başlayan çalışma: yedekle, 07/03/2026 07:30 (dguncellestir "
                           "sürüyordu); şimdi çalıştırılıyor.",
                           "[07/03/2026 ] ABC veritabanı yedeklendi.", "[07/03/2026 ] ABC yedeği doğrulandı."}));
    EXPECT_EQ(backupRows(), 1);
    t.clock.advance(10);
    schedulerTick(a);
    EXPECT_EQ(a.context.lines().size(), 3) << "late once, not at every tick after";
}

// The settings could not be read through the backup's minute: the first tick that reads them runs
// it late, and says that was why.
TEST_F(Scheduler, AMinuteMissedWhileTheSettingsCouldNotBeReadRunsLateAndSaysSo) {
    Station& s = Station::shared();
    TestAssistant t(s, QDateTime(QDate(2026, 3, 7), QTime(7, 29, 55)));
    Assistant& a = *t.a;
    a.backup.yedeksaati = backupIdle;
    schedulerTick(a);
    const QString ini = s.dir() + "/TervanSQL/giris.ini";
    ASSERT_TRUE(QFile::rename(ini, ini + ".away"));
    // From 07:29:55 to 07:30:35: the one tick inside the backup's minute fails for want of the
    // file, so the minute passes unserved.
    t.clock.advance(40); // 07:30:35
    schedulerTick(a);
    ASSERT_TRUE(QFile::rename(ini + ".away", ini));
    ASSERT_EQ(a.context.lines().size(), 1) << "the tick's error line";
    EXPECT_EQ(backupRows(), 0);
    t.clock.advance(60); // 07:31:35
    schedulerTick(a);
    // The earlier error line, the late line, then the backup's two. The reason names the
    // unreadable settings, as no job held the thread this time.
    ASSERT_EQ(a.context.lines().size(), 4) << a.context.lines().join('\n').toStdString();
    EXPECT_EQ(a.context.lines()[1], "[07/03/2026 ] Geç başlayan çalışma: yedekle, 07/03/2026 07:30 (ayarlar "
                                    "okunamıyordu); şimdi çalıştırılıyor.");
    EXPECT_EQ(backupRows(), 1);
}
