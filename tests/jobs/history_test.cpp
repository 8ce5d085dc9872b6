// The history on disk and what the tray makes of it, without a station.
#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/history/standing.h"
#include "jobs/run.h"
#include "jobs/scheduler/catchup.h"
#include "tests/support/readonlydir.h"
#include "tests/support/station.h"
#include "tests/support/wine.h"
#include "vcxler/failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The standing's timers need an application.
int argc = 1;
// QCoreApplication takes argv as char**, so the program name sits in a writable array and not in a
// string literal.
char name[] = "history_test";
char* argv[] = {name, nullptr};
// Qt keeps a reference to argc and the pointer argv, so both have static storage and stand before
// app, which is built before the first test runs.
QCoreApplication app(argc, argv);

// A moment in March 2026, the month all these tests play in: at(7, 3, 30) is 7 March 03:30:00 and
// at(8, 0, 0, 1) is one second past midnight on the 8th.
QDateTime at(int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(2026, 3, d), QTime(h, mi, s));
}

// One station folder with a clock the test moves by hand. The Assistant is declared last and so
// destroyed first, while the prompter, clock and settings it was given still exist. The folder
// outlives it too, so a second make() plays a restart over the same files.
struct Rig {
    TempDir root;
    RecordingPrompter prompter;
    FakeClock clock{at(7, 7, 30)};
    InstallSettings install;
    std::unique_ptr<Assistant> a;
    Assistant& make() {
        // The new Assistant is built before the assignment destroys the old one. References taken
        // from an earlier make(), and a History attached to its context, must not be used after
        // the next call.
        a = std::make_unique<Assistant>(Paths(root.path()), install, prompter, clock);
        return *a;
    }
    QString folder() const { return root.path() + "/TervanVizedar/log"; }
    // A file that cannot be opened gives "<missing>", so a comparison tells a day without a file
    // from a day with an empty one.
    QByteArray day(const char* name) const {
        QFile f(folder() + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Puts a day file in place as an earlier run would have left it; call it before make() and
    // attach(). The ASSERT leaves this helper only, the calling test goes on.
    void write(const char* name, const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QFile f(folder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// A finished run as the frame would report it. Status 0 is a good run and 3 a failed one; timed =
// false stands for a run somebody started with --run.
JobEnd end(const char* job, int status, const QDateTime& when, bool timed = true, const char* error = "") {
    return {.job = job, .status = status, .firstError = error, .when = when, .timed = timed, .quiet = false};
}
} // namespace

TEST(HistoryLog, EntriesRoundTripAndOddLinesAreNoEntries) {
    // An entry's text holds only the time of day; the date comes from outside, as it does from a
    // day file's name.
    const QDate day(2026, 3, 7);
    struct Case {
        const char* text;
        bool entry;
        const char* line;
        const char* job;
        int status;
    } cases[] = {
        {"07:30:12 | [07/03/2026 ] ABC veritabanı yedeklendi.", true, "[07/03/2026 ] ABC veritabanı yedeklendi.", "",
         0},
        {"07:30:15 # yedekle 3", true, "", "yedekle", 3},
        {"07:30:15 # export 0 --run", true, "", "export", 0},
        {"07:30:15 # yedekle", false, "", "", 0}, // no status
        {"07:30:1", false, "", "", 0},            // torn by a power cut
        {"25:00:00 | x", false, "", "", 0},       // no time of day
        {"07:30:12 * x", false, "", "", 0},       // written by hand
        {"07:30:12 | ", true, "", "", 0},         // an empty activity line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogEntry e;
        // A rejected text is checked by the return value alone; the fields of e are compared for
        // accepted lines only.
        ASSERT_EQ(parseEntry(day, QString::fromUtf8(c.text), &e), c.entry);
        if (!c.entry) continue;
        EXPECT_EQ(e.line, QString::fromUtf8(c.line));
        EXPECT_EQ(e.job, c.job);
        EXPECT_EQ(e.status, c.status);
        // Formatting must give back the very text that was parsed. This is also the one check on
        // the --run mark of "export 0 --run", which has no column in the table.
        EXPECT_EQ(formatEntry(e), QString::fromUtf8(c.text));
    }
    // A line break inside a server's message would split the entry.
    const LogEntry broken{.when = QDateTime(day, QTime(8, 0)), .line = "hata:\r\nsatır 2", .job = {}, .status = 0};
    // CR and LF each become one space, hence the two spaces after "hata:". The file is read line
    // by line, so an entry has to stay on one line.
    EXPECT_EQ(formatEntry(broken), "08:00:00 | hata:  satır 2");
}

TEST(HistoryLog, LinesAndJobEndsGoToTheDayFileAndComeBackAfterARestart) {
    Rig r;
    Assistant& a = r.make();
    // With true, attach also puts the current day's earlier lines into the context's list; here
    // there is no file yet, so the list starts empty.
    History* h = History::attach(a.context, true);
    a.context.addLine("[07/03/2026 ] ABC veritabanı yedeklendi.");
    h->record(end("yedekle", 0, r.clock.now()));
    // The file is chosen by the clock at the time of writing, not once at attach, so a program
    // that runs through midnight changes files by itself.
    r.clock.set(at(8, 0, 0, 1)); // past midnight: the next day's file
    a.context.addLine("ertesi gün");
    // Activity lines and job ends share the file in the order they happened: "|" marks a line, "#"
    // an end with the job's name and exit status.
    EXPECT_EQ(r.day("2026-03-07.log"), "07:30:00 | [07/03/2026 ] ABC veritabanı yedeklendi.\n07:30:00 # yedekle 0\n");
    EXPECT_EQ(r.day("2026-03-08.log"), "00:00:01 | ertesi gün\n");

    // A restart on the 8th shows that day's lines again and does not write them twice.
    Assistant& again = r.make();
    // Loading must not pass through the path that writes new lines, or each restart would double
    // the day's file. The lines of the 7th stay out of the list, as the clock stands on the 8th.
    History::attach(again.context, true);
    EXPECT_EQ(again.context.lines(), QStringList{"ertesi gün"});
    EXPECT_EQ(r.day("2026-03-08.log"), "00:00:01 | ertesi gün\n");
}

TEST(HistoryLog, ATimersRunIsRecordedWhenItsHandlerRanTheJob) {
    Rig r;
    Assistant& a = r.make();
    History::attach(a.context, false);
    // The handler reads outcome and says by reference, so one Job serves all six events and the
    // loop only changes the two variables before each call.
    std::optional<bool> outcome; // how the handler's run went at each event; none when it did not run
    bool says = false;
    const Job job{.name = "filedone", .tick = [&](Assistant& s) -> std::optional<Outcome> {
                      if (says) s.context.addLine("dosya yazıldı");
                      // An empty optional tells the frame that the handler had nothing to do at
                      // this tick, which is different from a run that went well.
                      if (!outcome) return std::nullopt;
                      return *outcome ? Outcome::Ran : Outcome::FailedAndReported;
                  }};
    struct Event {
        std::optional<bool> ran;
        bool says;
    } events[] = {
        {std::nullopt, false}, // not its minute: nothing
        {true, false},         // ran well, said nothing: not written
        {false, true},         // a pass that failed somewhere: failed
        {true, false},         // the first good run after it: written
        {true, false},         // and quiet again
        {true, true},          // ran well with a line
    };
    for (const Event& e : events) {
        outcome = e.ran;
        says = e.says;
        // The frame decides what to record: a timer's good and silent run leaves no entry unless
        // the job's run before it failed. Otherwise a handler that runs all day would fill the
        // file.
        runFramed(a, job, Trigger::Timer);
        // One second per event makes the time in the file name the event: 07:30:02 is the third,
        // which failed, and 07:30:03 the good run that ends the failure.
        r.clock.advance(1);
    }
    // Events 0, 1 and 4 leave nothing. Event 3 said nothing and is still written, because without
    // it the file would end on filedone's failure and a restart would read the job as failed.
    EXPECT_EQ(r.day("2026-03-07.log"), "07:30:02 | dosya yazıldı\n07:30:02 # filedone 3\n07:30:03 # filedone 0\n"
                                       "07:30:05 | dosya yazıldı\n07:30:05 # filedone 0\n");
}

// A run's end through the frame. A Failure the run returns and what the data layer throws past it
// end the run alike, whatever started it: the frame writes the tick's error line once and records
// the end as failed with that line; --run fails (exit status 3), the schedule's walk ends.
TEST(JobRun, ARunEndingFailureReachesTheErrorLineAndTheRecordedEnd) {
    Rig r;
    Assistant& a = r.make();
    History* h = History::attach(a.context, false);
    QStringList ends;
    // Notes each recorded end as "job status firstError". A good run has no error text, so its
    // string ends in a space, as in "true 0 ".
    QObject::connect(h, &History::jobEnded, h,
                     [&](const JobEnd& e) { ends << e.job + " " + QString::number(e.status) + " " + e.firstError; });
    // The frame puts this text and the date before a failure's message, which gives "[ Yedekleme -
    // 07/03/2026 ] bağlantı koptu" for the thrown case.
    a.scheduler.tipp = "Yedekleme";
    const QString diskFull = "[07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu";
    struct Case {
        const char* name;
        std::function<Outcome(Assistant&)> run;
        QString failure; // the Failure's text, empty when the run ends by itself
        QString line;    // the run's first error line, empty when it ran well
    } cases[] = {
        {"returned",
         [](Assistant&) -> Outcome { return failed("Sistem tabloları açık değil.", Failure::Then::EndRun); },
         "Sistem tabloları açık değil.", "[ Yedekleme - 07/03/2026 ] Sistem tabloları açık değil."},
        {"thrown", [](Assistant&) -> Outcome { throw DbError(0, "bağlantı koptu"); }, "bağlantı koptu",
         "[ Yedekleme - 07/03/2026 ] bağlantı koptu"},
        {"false",
         [&](Assistant& s) -> Outcome {
             // This run writes its own error line and only reports the failure, so the frame adds
             // none and the recorded end takes this line as its first error.
             s.context.addLine(diskFull);
             return Outcome::FailedAndReported;
         },
         "", diskFull},
        {"true", [](Assistant&) -> Outcome { return Outcome::Ran; }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Job job{.name = c.name, .run = c.run};
        // ends is filled by the signal across both runs of a case, so it has to start empty for
        // the count of two below to mean anything.
        ends.clear();
        // The --run path knows only good and failed: a returned Failure, a thrown DbError and a
        // reported failure all come out as Failed.
        EXPECT_EQ(runJob(a, job), c.line.isEmpty() ? JobOutcome::Ran : JobOutcome::Failed);
        if (!c.line.isEmpty()) {
            EXPECT_EQ(a.context.lines().last(), c.line);
        }
        // Taken after runJob, which has already added its own lines, so the difference below
        // belongs to the scheduled run alone.
        const qsizetype before = a.context.lines().size();
        const RunEnd scheduled = runFramed(a, job, Trigger::Schedule);
        // The schedule tells two kinds of failure apart. EndedByFailure stops its walk over the
        // remaining jobs; Failed means the run reached its own end and reported the error itself.
        EXPECT_EQ(scheduled, !c.failure.isEmpty() ? RunEnd::EndedByFailure
                             : c.line.isEmpty()   ? RunEnd::Ran
                                                  : RunEnd::Failed);
        // Asked only of runs the frame has to speak for. The "false" case also adds a line, but
        // its job writes it.
        if (!c.failure.isEmpty()) {
            EXPECT_EQ(a.context.lines().size(), before + 1) << "the frame writes it, once";
            EXPECT_EQ(a.context.lines().last(), c.line);
        }
        const QString end = QString(c.name) + (c.line.isEmpty() ? " 0 " : " 3 ") + c.line;
        // Two ends, one from runJob and one from runFramed, and both alike: how the run was
        // started changes neither the status nor the error text.
        EXPECT_EQ(ends, (QStringList{end, end}));
    }
}

TEST(JobRun, AJobThatHoldsTheSchedulerRunsWithTheTickStoppedAndGivesItBackHoweverItEnds) {
    Rig r;
    Assistant& a = r.make();
    // The tick has to be running beforehand, or the check that it is given back would have nothing
    // to see.
    a.Timer1().start(10000);
    std::vector<bool> tickDuringRun;
    const auto run = [&](Outcome end) {
        // The inner lambda takes end by value, since that parameter is gone once the outer lambda
        // returns, and tickDuringRun by reference, so all the jobs write into the one list.
        return [&tickDuringRun, end](Assistant& s) -> Outcome {
            tickDuringRun.push_back(s.Timer1().isActive());
            return end;
        };
    };
    const Job holding{.name = "tutan", .run = run(Outcome::Ran), .holdsScheduler = true};
    const Job failing{.name = "tutan", .run = run(Outcome::FailedAndReported), .holdsScheduler = true};
    // Written out because the helper above can only return an outcome; this run leaves by an
    // exception after noting the state of the tick.
    const Job throwing{.name = "tutan",
                       .run = [&](Assistant& s) -> Outcome {
                           tickDuringRun.push_back(s.Timer1().isActive());
                           throw DbError(0, "bağlantı koptu");
                       },
                       .holdsScheduler = true};
    const Job other{.name = "tutmayan", .run = run(Outcome::Ran)};
    for (const Job* job : {&holding, &failing, &throwing}) {
        runFramed(a, *job, Trigger::Schedule);
        // Checked after a good run, a reported failure and an exception. If one of these ways out
        // left the timer stopped, the schedule would stand still until a restart.
        EXPECT_TRUE(a.Timer1().isActive()) << "the tick is given back";
    }
    runFramed(a, other, Trigger::Schedule);
    // One entry per run in the order of the calls: the three jobs that hold the scheduler see the
    // tick stopped, the one without the flag sees it running.
    EXPECT_EQ(tickDuringRun, (std::vector<bool>{false, false, false, true}));
}

TEST(HistoryLog, ATornLastLineDoesNotSwallowTheNext) {
    Rig r;
    // The second line stops in the middle of its time and has no line break, as after a power cut
    // during a write.
    r.write("2026-03-07.log", "07:00:00 | eski\n07:1");
    Assistant& a = r.make();
    History::attach(a.context, true);
    // The torn piece is no entry and is left out of the list, while the whole line before it is
    // still shown.
    EXPECT_EQ(a.context.lines(), QStringList{"eski"});
    a.context.addLine("yeni");
    // The torn piece stays as it was but gets its line break first. Appended directly, the file
    // would hold "07:107:30:00 | yeni", and the new entry could not be read either.
    EXPECT_EQ(r.day("2026-03-07.log"), "07:00:00 | eski\n07:1\n07:30:00 | yeni\n");
}

TEST(HistoryLog, PruneRemovesOnlyDayFilesOlderThanKeepDays) {
    Rig r;
    for (const char* name : {"2025-12-06.log", "2025-12-07.log", "2026-03-07.log", "notlar.log", "2025-01-01.txt"})
        r.write(name, "x\n");
    // Set before make(), which hands the settings to the Assistant. The limit counts as kept: 24
    // days left in December, 31, 28 and 7 make 90, so 2025-12-07 stays and 2025-12-06, at 91,
    // goes.
    r.install.logKeepDays = 90; // 2025-12-07 is 90 days before 2026-03-07
    History::attach(r.make().context, false);
    QStringList left = QDir(r.folder()).entryList(QDir::Files, QDir::Name);
    // A file goes only if its name is a date with the ending .log. notlar.log has no date and
    // 2025-01-01.txt another ending, so both stay whatever their age.
    EXPECT_EQ(left, (QStringList{"2025-01-01.txt", "2025-12-07.log", "2026-03-07.log", "notlar.log"}));
}

TEST(HistoryLog, AFolderThatCannotBeWrittenIsSaidOnceUntilAWriteSucceeds) {
    // The folder is locked with chattr, a Unix program that a program under wine cannot start.
    if (underWine()) GTEST_SKIP() << "no chattr from inside wine";
    Rig r;
    // The folder must exist before it can be locked, and nothing has been written yet that would
    // have created it.
    QDir().mkpath(r.folder());
    Assistant& a = r.make();
    History* h = History::attach(a.context, false);
    Standing tray(a.context, a.tables, a.running, h);
    QStringList balloons;
    QObject::connect(&tray, &Standing::balloon, [&](const QString& title, const QString&) { balloons << title; });
    {
        // The lock lasts to the end of this block. The two lines inside meet a folder that refuses
        // writes, the line after the block finds it open again.
        ReadOnlyDir locked(r.folder());
        a.context.addLine("bir");
        a.context.addLine("iki");
        EXPECT_EQ(balloons, QStringList{"Ruradiz: Geçmiş dosyası yazılamadı"}) << "once, not per line";
        EXPECT_TRUE(tray.warning());
        EXPECT_TRUE(tray.toolTip().contains("Geçmiş dosyası yazılamadı")) << tray.toolTip().toStdString();
    }
    a.context.addLine("üç");
    EXPECT_FALSE(tray.warning()) << "a write that succeeds clears the mark";
    EXPECT_FALSE(tray.toolTip().contains("Geçmiş")) << tray.toolTip().toStdString();
    // The notice follows the line it could not write, at once: a --run prints it before it ends.
    ASSERT_EQ(a.context.lines().size(), 4) << a.context.lines().join('\n').toStdString();
    // The list reads bir, the notice, iki, üç. The notice stands at index 1 because the failed
    // write of "bir" adds it before the next line comes.
    EXPECT_TRUE(a.context.lines()[1].startsWith("[07/03/2026 ] Geçmiş dosyası yazılamadı: "))
        << a.context.lines()[1].toStdString();
    // The notice is an error by its kind and not only by its words, and the kind is what the tray
    // and the balloon go by.
    EXPECT_TRUE(a.context.activityLog().entries()[1].isError());
    // The file gets only what comes after the lock: bir, iki and the notice remain in the list but
    // are not written later.
    EXPECT_EQ(r.day("2026-03-07.log"), "07:30:00 | üç\n");
}

TEST(Standing, OneBalloonPerJobAndHourTheMarkClearsOnSuccess) {
    Rig r;
    Assistant& a = r.make();
    History* h = History::attach(a.context, false);
    Standing s(a.context, a.tables, a.running, h);
    QStringList balloons;
    // Collects the balloon's text, which for a failed run is the firstError of its recorded end.
    QObject::connect(&s, &Standing::balloon, [&](const QString&, const QString& text) { balloons << text; });
    EXPECT_FALSE(s.warning());

    a.context.addLine("[07/03/2026 ] ABC veritabanı yedeklendi.");
    // The first failure of the job shows at once. The hour is measured between the times in the
    // ends, not by the Rig's clock, which stands at 07:30 throughout.
    h->record(end("yedekle", 3, at(7, 3, 0), true, "[07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu"));
    h->record(end("yedekle", 3, at(7, 3, 30), true, "ikinci"));    // within the hour: no balloon
    h->record(end("kredibakiye", 3, at(7, 3, 40), true, "kredi")); // another job: its own balloon
    // Exactly one hour after the balloon of 03:00 counts as past the hour. The silent failure at
    // 03:30 did not start a new hour, or the next balloon would come at 04:30 at the earliest.
    h->record(end("yedekle", 3, at(7, 4, 0), true, "bir saat sonra"));
    h->record(end("dguncellestir", 3, at(7, 4, 5), true, "hesap"));
    h->record(end("filedone", 3, at(7, 4, 6), false, "--run")); // its starter saw it: neither balloon nor mark
    EXPECT_EQ(balloons,
              (QStringList{"[07/03/2026 ] XYZ_2026 yedeklenemedi: disk dolu", "kredi", "bir saat sonra", "hesap"}));
    EXPECT_TRUE(s.warning());
    // The backup line shows the latest backup run, good or bad: the failure of 04:00, not the ones
    // of 03:00 and 03:30.
    EXPECT_TRUE(s.toolTip().contains("Son yedek: 07/03/2026 04:00, hatalı")) << s.toolTip().toStdString();
    // The failed job named is the one with the latest timed failure, 04:05. The filedone run of
    // 04:06 is later but was started by hand.
    EXPECT_TRUE(s.toolTip().contains("Son hatalı iş: dguncellestir (07/03/2026 04:05)")) << s.toolTip().toStdString();

    // The mark is kept per job, so each of the three that failed gets its own good run before the
    // warning is expected to be gone.
    for (const char* job : {"yedekle", "kredibakiye", "dguncellestir"})
        h->record(end(job, 0, at(7, 5, 0)));
    EXPECT_FALSE(s.warning());
    EXPECT_EQ(s.toolTip(), "Tervan Ruradiz\nSon yedek: 07/03/2026 05:00, başarılı");

    // A restart starts from the files: the last timed run of each job, as written.
    h->record(end("filedone", 3, at(7, 6, 0)));
    // A good run by hand does not make up for the failed timed run a minute before: after the
    // restart the 06:00 failure still counts.
    h->record(end("filedone", 0, at(7, 6, 1), false));
    // Without a History there are no signals to follow, so this Standing can know of the runs only
    // what it reads from the day files.
    Standing after(a.context, a.tables, a.running, nullptr);
    EXPECT_TRUE(after.warning());
    EXPECT_TRUE(after.toolTip().contains("Son hatalı iş: filedone")) << after.toolTip().toStdString();
}

// A backup refused for want of room is named in the tray until a backup run refuses none.
TEST(Standing, NamesTheCompaniesTheLastBackupHadNoRoomFor) {
    Rig r;
    Assistant& a = r.make();
    History* h = History::attach(a.context, false);
    Standing s(a.context, a.tables, a.running, h);
    // The refusal comes before a success in the same run, so the tray has to gather the run's
    // lines and not look at the last one alone.
    a.context.addLine("[07/03/2026 ] BIG_2026 yedeği için yer yok: gereken ~12,4 GB, boş 3,0 GB.");
    a.context.addLine("[07/03/2026 ] ABC veritabanı yedeklendi.");
    // The end closes the run: the lines since the previous end belong to it, and this is when the
    // tray takes over the company that had no room.
    h->record(end("yedekle", 3, at(7, 7, 31)));
    EXPECT_TRUE(s.warning());
    // The date in brackets is taken off the line for the tooltip, and the refusal stands above the
    // failed job.
    EXPECT_TRUE(s.toolTip().endsWith("\nBIG_2026 yedeği için yer yok: gereken ~12,4 GB, boş 3,0 GB.\n"
                                     "Son hatalı iş: yedekle (07/03/2026 07:31)"))
        << s.toolTip().toStdString();
    EXPECT_TRUE(Standing(a.context, a.tables, a.running, nullptr).toolTip().contains("BIG_2026 yedeği için yer yok"))
        << "a restart reads it back from the files";

    a.context.addLine("[07/03/2026 ] BIG veritabanı yedeklendi.");
    // This backup's lines hold no refusal, so the notice of the earlier run goes together with the
    // warning.
    h->record(end("yedekle", 0, at(7, 8, 0)));
    EXPECT_FALSE(s.warning());
    EXPECT_FALSE(s.toolTip().contains("yer yok")) << s.toolTip().toStdString();
}

// The balloon tells a failed run by the kind of its entries, never by their words: an error in
// words no rule would know is shown; an information line saying "yok" is not.
TEST(Standing, TheBalloonShowsTheRunsFirstErrorEntryWhateverItsWords) {
    Rig r;
    Assistant& a = r.make();
    History* h = History::attach(a.context, false);
    Standing s(a.context, a.tables, a.running, h);
    QStringList balloons;
    QObject::connect(&s, &Standing::balloon, [&](const QString&, const QString& text) { balloons << text; });
    // noteLine adds no date in front, so the balloon must show exactly this text. The entry is an
    // error only through its kind.
    const Activity plainError = noteLine(Activity::Kind::Error, "ABC sunucusu kapandı");
    // The error stands between two information lines, so neither the first nor the last line of
    // the run would give the right balloon.
    const Job scheduled{.name = "yedekle", .run = [&](Assistant& j) {
                            j.context.addLine("Kayıt yok, atlandı");
                            j.context.add(plainError);
                            j.context.addLine("Kayıt yok, son satır");
                            return Outcome::FailedAndReported;
                        }};
    ASSERT_EQ(runFramed(a, scheduled, Trigger::Schedule), RunEnd::Failed);
    EXPECT_EQ(balloons, QStringList{"ABC sunucusu kapandı"});

    bool ok = true;
    const Job timer{.name = "filedone", .tick = [&](Assistant& j) -> std::optional<Outcome> {
                        j.context.addLine("Yeni dosya yok");
                        // dayLine puts the date in brackets before the text, which is why the last
                        // balloon begins with "[07/03/2026 ]".
                        if (!ok) j.context.add(dayLine(Activity::Kind::Error, j.context.clock.now(), "kuyruk taştı"));
                        return ok ? Outcome::Ran : Outcome::FailedAndReported;
                    }};
    runFramed(a, timer, Trigger::Timer);
    // The one balloon is still the backup's. "Yeni dosya yok" is information and the run was good,
    // so nothing is added.
    EXPECT_EQ(balloons.size(), 1) << "a run that went well shows none, whatever its lines say";
    ok = false;
    runFramed(a, timer, Trigger::Timer);
    // The clock has not moved since the backup's balloon, but the hour is counted for each job, so
    // filedone's first failure is shown.
    EXPECT_EQ(balloons.last(), "[07/03/2026 ] kuyruk taştı");
}

// The day's file keeps each line's kind, so a restart reads the list as it was; a file written
// before kinds were kept reads as information.
TEST(HistoryLog, TheKindOfALineComesBackAfterARestart) {
    Rig r;
    // An entry in the old form with "|". It looks like the frame's error line, but its kind is
    // read from the mark and not from the text, so it must come back as information.
    r.write("2026-03-07.log", "06:00:00 | [ Yedekleme - 07/03/2026 ] eski biçim\n");
    Assistant& a = r.make();
    History::attach(a.context, true);
    a.context.add(noteLine(Activity::Kind::Error, "bozuk"));
    a.context.add(noteLine(Activity::Kind::Warning, "dikkat"));
    a.context.addLine("bilgi");
    // The mark after the time carries the kind: "!" for an error, "~" for a warning, "|" for
    // information. The old line is left as it stood, not rewritten.
    EXPECT_EQ(r.day("2026-03-07.log"), "06:00:00 | [ Yedekleme - 07/03/2026 ] eski biçim\n07:30:00 ! bozuk\n"
                                       "07:30:00 ~ dikkat\n07:30:00 | bilgi\n");

    Assistant& again = r.make();
    History::attach(again.context, true);
    std::vector<Activity::Kind> kinds;
    for (const Activity& e : again.context.activityLog().entries())
        kinds.push_back(e.kind);
    EXPECT_EQ(again.context.lines(),
              (QStringList{"[ Yedekleme - 07/03/2026 ] eski biçim", "bozuk", "dikkat", "bilgi"}));
    // The first kind is the old line's, the other three are those given to add and addLine before
    // the restart.
    EXPECT_EQ(kinds, (std::vector{Activity::Kind::Information, Activity::Kind::Error, Activity::Kind::Warning,
                                  Activity::Kind::Information}));
}

TEST(CatchUp, TheLastMissedMinuteWithinADayBeforeTheCurrentMinute) {
    Schedule daily;
    daily.mode = "G";
    daily.time = "03:00:00";
    Schedule weekly = daily; // Saturday 2026-03-07 not ticked, Friday the 6th ticked
    weekly.mode = "A";
    // The days start on Monday, so the fifth place is Friday.
    weekly.days = {0, 0, 0, 0, 1, 0, 0};
    Schedule monthly = daily;
    monthly.mode = "Y";
    monthly.dayOfMonth = 7;
    Schedule noZero = daily;
    // Times are compared as text with two digits for the hour: "3:00:00" would not match a minute
    // written "03:00" in the daily tick, so there is no missed run to make up for either.
    noZero.time = "3:00:00";
    struct Case {
        // A reference to one of the schedules above; they must outlive the table and stay
        // unchanged while the loop runs.
        const Schedule& s;
        // seen is the last moment the program is known to have run, now the moment it starts
        // again. A run counts as missed only between the two, in the last 24 hours and before the
        // current minute.
        QDateTime seen, now;
        QDateTime due; // invalid: none
        const char* why;
    } cases[] = {
        {daily, at(6, 23, 0), at(7, 7, 0), at(7, 3, 0), "stopped before 03:00, started at 07:00"},
        {daily, at(7, 3, 30), at(7, 7, 0), {}, "running at 03:00"},
        {daily, at(7, 2, 59, 30), at(7, 3, 0, 20), {}, "the current minute is the tick's"},
        {daily, at(4, 12, 0), at(7, 7, 0), at(7, 3, 0), "away for days: only the last one, once"},
        {daily, at(4, 12, 0), at(7, 2, 0), at(6, 3, 0), "yesterday's 03:00, 23 hours ago"},
        {daily, at(4, 12, 0), at(7, 3, 0, 20), {}, "yesterday's 03:00 is a day ago, today's is the tick's"},
        {daily, {}, at(7, 7, 0), {}, "never seen running: nothing is known"},
        {daily, at(7, 9, 0), at(7, 7, 0), {}, "the clock went back"},
        {weekly, at(5, 23, 0), at(7, 7, 0), {}, "Friday's run is more than a day ago; Saturday not ticked"},
        {weekly, at(5, 23, 0), at(6, 7, 0), at(6, 3, 0), "Friday ticked"},
        {monthly, at(6, 23, 0), at(7, 7, 0), at(7, 3, 0), "day of month 7"},
        {noZero, at(6, 23, 0), at(7, 7, 0), {}, "a time without its leading zero never matches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<QDateTime> due = missedRun(c.s, c.seen, c.now);
        // No missed run is an invalid QDateTime on both sides, the same as the empty {} in the
        // table.
        EXPECT_EQ(due.value_or(QDateTime()), c.due);
    }
}
