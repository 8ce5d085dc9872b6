// The program's start-up refusals, run as the real program against the station.
#include "config/codepage.h"
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// Replaces the whole connection file, making its folder if needed. A failed ASSERT leaves only
// this helper, not the test that called it.
void writeIni(const QString& root, const QByteArray& text) {
    QDir().mkpath(root + "/TervanSQL");
    QFile f(root + "/TervanSQL/giris.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

// The clock starts at 7 March 2026 in the child process only, through the preloaded faketime
// library. The expected lines and file names of the backup job contain the date, so they need a
// fixed day.
QProcessEnvironment fixedDay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", "@2026-03-07 07:30:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    return env;
}

TEST(Startup, RunsAJobOnTheStation) {
    Station& s = Station::shared();
    ProgramRun r = runProgram({"--root", s.dir(), "--run", "duzenle"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();

    // A job that does work: the backup of one company, its line, its files and its row.
    s.addCompany("ABC_2026");
    // Empties both tables first, because the station is shared and the row count below must be
    // exactly 1. The backup folder is pointed into the station's own directory.
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            s.dir() + "/yedek/'");
    r = runProgram({"--root", s.dir(), "--run", "yedekle"}, 120000, fixedDay());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "[07/03/2026 ] ABC veritabanı yedeklendi.\n[07/03/2026 ] ABC yedeği doğrulandı.\n");
    // Company and year, then the day of the backup without leading zeros: ABC_2026 on 7 March 2026
    // gives ABC_2026_2026_3_7.
    const QString file = s.dir() + "/yedek/ABC_2026_2026_3_7";
    EXPECT_TRUE(QFile::exists(file + ".bak"));
    EXPECT_TRUE(QFile::exists(file + ".zip"));
    EXPECT_EQ(s.psql("tervansys", "SELECT count(*) || ' ' || min(dosya) FROM backups"), "1 " + file + ".bak");

    // A company that fails makes the run fail.
    s.psql("tervansys", "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (2, 'GHOST', 2026, true)");
    // No GHOST_2026 database was added, only its row. The status is 3, apart from the 1 of a
    // refused start and the 2 of a usage error.
    r = runProgram({"--root", s.dir(), "--run", "yedekle"}, 120000, fixedDay());
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("GHOST_2026 yedeklenemedi: ")) << r.out.toStdString();
}

// A lock file that no live copy holds never blocks a start, whatever it holds.
TEST(Startup, LeftOverLockFiles) {
    Station& s = Station::shared();
    const QString lock = s.dir() + "/TervanVizedar/ruradiz.lock";
    // Empty, unreadable, shaped like a lock record, a bare number, and far longer than a record
    // would be.
    const QByteArray contents[] = {"", "garbage\n\x01\xff", "999999\nruradiz\nhost\n", "1\n", QByteArray(70000, 'x')};
    for (const QByteArray& c : contents) {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c);
        // Closed before the run, so that the bytes are on disk and this test holds no handle on
        // the file.
        f.close();
        const ProgramRun r = runProgram({"--root", s.dir(), "--run", "duzenle"});
        EXPECT_EQ(r.exitCode, 0) << c.left(30).toStdString() << ": " << r.err.toStdString();
    }
    // Nor a link (its target untouched) or a folder in its place.
    TempDir outside;
    QFile target(outside.file("target"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("not the lock's");
    target.close();
    // One link leads to an existing file and one to nothing. Creating a file through the second
    // would make "nosuch", which is checked after the loop.
    for (const QString& to : {outside.file("target"), outside.file("nosuch")}) {
        // QFile::link does not overwrite, so whatever the last round left at this name has to go
        // first.
        QFile::remove(lock);
        ASSERT_TRUE(QFile::link(to, lock));
        const ProgramRun r = runProgram({"--root", s.dir(), "--run", "duzenle"});
        EXPECT_EQ(r.exitCode, 0) << to.toStdString() << ": " << r.err.toStdString();
    }
    // 14 is the length of "not the lock's": the target was neither emptied nor written to.
    EXPECT_EQ(QFile(outside.file("target")).size(), 14);
    EXPECT_FALSE(QFileInfo::exists(outside.file("nosuch")));
    QFile::remove(lock);
    // A folder with something in it, which a plain rmdir could not clear away.
    ASSERT_TRUE(QDir().mkpath(lock + "/inside"));
    ProgramRun r = runProgram({"--root", s.dir(), "--run", "duzenle"});
    EXPECT_EQ(r.exitCode, 0) << "a folder: " << r.err.toStdString();
    // Cleared so that flock can open a plain file under this name below.
    QDir(lock).removeRecursively();

    // A live holder does block.
    QProcess holder;
    // -o: the lock stays with flock alone, so killing it frees the lock at once.
    holder.start("flock", {"-o", lock, "sleep", "30"});
    ASSERT_TRUE(holder.waitForStarted());
    // waitForStarted only tells that flock is running, not that it has the lock yet; the pause
    // gives it time to take it.
    QThread::msleep(300);
    r = runProgram({"--root", s.dir(), "--run", "duzenle"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("şuan çalışmakta")) << r.err.toStdString();
    holder.kill();
    // The station is shared, so the lock must be free again before another test starts the
    // program.
    holder.waitForFinished();
}

TEST(Startup, Refusals) {
    Station& s = Station::shared();
    // The real password is kept at hand to check that no refusal prints it.
    const Credentials good = s.credentials();
    const QByteArray server = good.srv.toUtf8();

    // prepare fills an empty temporary root for its case, and message is a piece of the expected
    // error output, in UTF-8.
    struct Case {
        const char* what;
        std::function<void(const QString&)> prepare;
        const char* message;
    } cases[] = {
        {"no settings file", [](const QString&) {},
         "KONTROL: Bağlantı ayarlarını yapılmamış. Lütfen önce bağlantı ayarlarını yapınız."},
        {"not the database server",
         [&](const QString& root) {
             copyStationRoot(s.dir(), root);
             // The settings still name a server, but the database's data file is gone from this
             // root, and that is what the refusal goes by.
             QFile::remove(root + "/TervanSQL/Database/tervansys.mdf");
         },
         "Dikkat !!!: Ruradiz programı sadece veritabanı sunucusunda çalışır !"},
        {"wrong password",
         [&](const QString& root) {
             copyStationRoot(s.dir(), root);
             // Well-formed hex, 77726f6e67 for "wrong", so the password decodes and the refusal
             // comes from the login itself.
             writeIni(root, "[cs]\r\nserver=" + server + "\r\nuser=sa\r\npassword=" + toWindows1254("wrong").toHex() +
                                "\r\n");
         },
         "Hata Uyarısı: Error No ("},
        {"malformed password",
         [&](const QString& root) {
             copyStationRoot(s.dir(), root);
             // Three digits cannot make whole bytes, so decoding fails; the message has to name
             // the entry.
             writeIni(root, "[cs]\r\nserver=" + server + "\r\nuser=sa\r\npassword=ABC\r\n");
         },
         "password"},
    };
    for (const auto& c : cases) {
        TempDir root;
        c.prepare(root.path());
        const ProgramRun r = runProgram({"--root", root.path(), "--run", "duzenle"});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(good.pas)) << c.what;
    }
}

// Without a server entry the missing data file is not held against the root: the run gets as far
// as connecting and fails there, with a different message from the one in Refusals.
TEST(Startup, NoServerEntrySkipsTheDataFileTest) {
    Station& s = Station::shared();
    TempDir root;
    copyStationRoot(s.dir(), root.path());
    QFile::remove(root.path() + "/TervanSQL/Database/tervansys.mdf");
    writeIni(root.path(), "[cs]\r\nuser=sa\r\n");
    const ProgramRun r = runProgram({"--root", root.path(), "--run", "duzenle"});
    // The connection is attempted with an empty server and refused by the client library.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Hata Uyarısı: Error No (")) << r.err.toStdString();
}

// Usage errors end with 2 and need no root; asking for help is a success and prints to standard
// output.
TEST(Startup, UsageErrors) {
    EXPECT_EQ(runProgram({"--run", "nosuchjob"}).exitCode, 2);
    EXPECT_EQ(runProgram({"--bogus"}).exitCode, 2);
    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--run"));
}
