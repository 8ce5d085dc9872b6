// --history on the station under a faked clock: the backups' age by the backups table and the
// files it names, the copies off the machine by their record, each job's last run by the history files.
#include "tests/support/offsitecopies.h"
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QProcessEnvironment at(const char* when) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", QString("@") + when);
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    return env;
}

QString dayFile(const QString& root, const char* day) {
    QFile f(root + "/TervanVizedar/log/" + day + ".log");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}
} // namespace

TEST(HistoryCommand, ExitsThreeWhileTheLastGoodBackupIsTooOld) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    TempDir root;
    copyStationRoot(s.dir(), root.path());
    const QString folder = s.dir() + "/yedek/"; // where the server may write
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES"
                        " (1, 'Tervan', 2026, true), (2, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            folder + "'");
    const QStringList history{"--root", root.path(), "--history"};
    const QStringList backup{"--root", root.path(), "--run", "yedekle"};

    ProgramRun r = runProgram(history, 60000, at("2026-03-04 07:00:00"));
    EXPECT_EQ(r.exitCode, 3) << "no backup at all is no good backup\n" << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("ABC (ABC_2026): yedek kaydı yok  UYARI: iyi yedek yok")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Tervan (")) << "Tervan is never backed up";

    r = runProgram(backup, 120000, at("2026-03-04 07:30:00"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString log = dayFile(root.path(), "2026-03-04");
    EXPECT_TRUE(log.contains(QRegularExpression("^07:30:\\d\\d \\| \\[04/03/2026 \\] ABC veritabanı yedeklendi\\.",
                                                QRegularExpression::MultilineOption)))
        << log.toStdString();
    EXPECT_TRUE(
        log.contains(QRegularExpression("^07:30:\\d\\d # yedekle 0 --run$", QRegularExpression::MultilineOption)))
        << log.toStdString();

    // Two days old: not yet too old with warn_after_days 2.
    r = runProgram(history, 60000, at("2026-03-06 09:00:00"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("son yedek 04/03/2026")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression("yedekle\\s+04/03/2026 07:30:\\d\\d  tamam \\(0\\)")))
        << r.out.toStdString();

    r = runProgram(history, 60000, at("2026-03-07 09:00:00"));
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("3 gün önce  UYARI: son iyi yedek 3 gün önce")) << r.out.toStdString();

    // A new backup: 0 again, and the job's last run is the new one.
    r = runProgram(backup, 120000, at("2026-03-07 09:10:00"));
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    r = runProgram(history, 60000, at("2026-03-07 09:20:00"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("son yedek 07/03/2026")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("KiB, doğrulandı, 0 gün önce")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression("yedekle\\s+07/03/2026 09:10"))) << r.out.toStdString();

    // A backup the server found bad is no good backup either.
    s.psql("tervansys", "UPDATE backups SET dogrulandi = 0 WHERE tarih >= '2026-03-07'");
    r = runProgram(history, 60000, at("2026-03-07 09:25:00"));
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("DOĞRULANAMADI")) << r.out.toStdString();
    s.psql("tervansys", "UPDATE backups SET dogrulandi = 1");

    // The verified archive alone still is the backup (as keep_bak=0 leaves it); a row whose files
    // are both gone is no good backup: the age goes back to the one before.
    ASSERT_TRUE(QFile::remove(folder + "ABC_2026_2026_3_7.bak"));
    r = runProgram(history, 60000, at("2026-03-07 09:30:00"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    ASSERT_TRUE(QFile::remove(folder + "ABC_2026_2026_3_7.zip"));
    r = runProgram(history, 60000, at("2026-03-07 09:30:00"));
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("dosyası yok")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("son iyi yedek 04/03/2026")) << r.out.toStdString();
}

// Each company's last copy off the machine, with a warning for the stale one, is exit 3; once it is
// copied again the warning goes and so does the 3.
TEST(HistoryCommand, ShowsEachCompanysCopyOffTheMachineAndExitsThreeWhileOneIsStale) {
    Station& s = Station::shared();
    TempDir root, away;
    copyStationRoot(s.dir(), root.path());
    QFile ini(root.file("TervanVizedar/ruradiz.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(("\n[offsite]\ntarget=" + away.file("nas") + "/\n").toUtf8());
    ini.close();
    InstallSettings install = InstallSettings::load(root.file("TervanVizedar/ruradiz.ini"));
    ASSERT_EQ(install.offsite.target, away.file("nas") + "/");
    plantOffsiteCopies(s, root.path(), install, root.file("yedek"), away.file("nas"));
    const QStringList history{"--root", root.path(), "--history"};

    ProgramRun r = runProgram(history, 60000, at("2026-03-07 09:00:00"));
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("; dış kopya 2 günden eskiyse ya da alınamadıysa uyarı)")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression("ABC \\(ABC_2026\\): son yedek 07/03/2026[^\\n]*\\n"
                                                  "    dış kopya: son 07/03/2026 03:05, 0 gün önce\\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression("XYZ \\(XYZ_2026\\): son yedek 07/03/2026[^\\n]*\\n"
                                                  "    dış kopya: son 02/03/2026 23:00, 5 gün önce  UYARI: dış kopya 5 "
                                                  "gün önce\\n")))
        << r.out.toStdString();
    EXPECT_EQ(r.out.count("UYARI"), 1) << r.out.toStdString();

    // XYZ's copy of the day goes too.
    RecordingPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 3, 7), QTime(9, 10))};
    JobContext c(Paths(root.path()), install, prompter, clock, std::make_shared<ActivityLog>());
    ASSERT_TRUE(oweOffsite(c, "XYZ_2026", root.file("yedek/XYZ_2026_2026_3_7.zip")));
    ASSERT_TRUE(copyOffsite(c)) << c.lines().join('\n').toStdString();
    r = runProgram(history, 60000, at("2026-03-07 09:20:00"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("    dış kopya: son 07/03/2026 09:10, 0 gün önce\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("UYARI")) << r.out.toStdString();
}
