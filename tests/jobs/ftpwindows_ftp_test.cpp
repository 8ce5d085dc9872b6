// The upload and download windows on the station against a real FTP server.
#include "jobs/integration/ftpwindows.h"
#include "jobs/systemtables.h"
#include "platform/archiver.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/core_app.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/qtprint.h"
#include "tests/support/readonlydir.h"
#include "tests/support/smalldisk.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A recording prompter that can act when a notice is shown (while a pass runs).
struct HookPrompter : RecordingPrompter {
    // Empty unless a test sets it, and then the prompter only records. A test that sets it runs
    // its code on the pass's own call path, between two steps of the pass.
    std::function<void(const QString&)> onNotice;
    void notice(const QString& text, double seconds) override {
        // Recording comes first, so the text is in texts() even when the hook then brings the
        // server down.
        RecordingPrompter::notice(text, seconds);
        if (onNotice) onNotice(text);
    }
};

// One pass on the assistant's own state; a failure of the system tables fails the test.
bool passed(const Outcome& ran) {
    // Only an ending failure counts against the test here. A plain false from ran() goes back to
    // the caller, since many tests expect a pass to report trouble that way.
    EXPECT_FALSE(ran.endingFailure()) << (ran.endingFailure() ? ran.endingFailure()->text.toStdString()
                                                              : std::string());
    return ran.ran();
}
// Calls the pass directly, past the timer and the window hours that ftp_expTick looks at, so a
// test may upload or download at whatever time its clock shows.
bool upload(Assistant& a) {
    return passed(exportPass(a.context, a.tables, a.integration));
}
bool download(Assistant& a) {
    return passed(importPass(a.context, a.tables, a.integration));
}

// An assistant on the station whose FTP port and timeouts point at the test server.
struct FtpAssistant {
    FtpAssistant(quint16 port, const QDateTime& now = QDateTime(QDate(2026, 3, 7), QTime(13, 10, 0))) : clock(now) {
        Station& s = Station::shared();
        coreApp();
        // A copy, so the test port and the short timeouts below stay out of the shared station's
        // settings.
        InstallSettings install = s.install();
        install.ftpPort = port;
        // Kept short because the silent server case has to wait until a limit runs out.
        install.ftpConnectTimeout = 3;
        install.ftpStallTimeout = 2;
        a = std::make_unique<Assistant>(Paths(s.dir()), install, prompter, clock);
        a->context.creds = s.credentials();
        // The connection is put in place before the system tables are opened. Rows changed by
        // sql() after this point reach the loaded tables only through a reread, either the test's
        // own or one made by the pass.
        a->tables.aconn = a->context.openOdbc(QStringLiteral("tervansys"));
        openSystemTables(a->context, a->tables);
    }
    // The prompter and the clock are declared before the assistant, so they are built before it
    // and outlive it. The assistant follows later changes to both: tests set onNotice and move the
    // clock after construction.
    HookPrompter prompter;
    FakeClock clock;
    std::unique_ptr<Assistant> a;
};

// The station, its database and its folders are shared by the tests, so each test begins by
// emptying both transfer folders, starting a server on a fresh folder and rewriting the FTP rows.
// Tests then change single columns of the one settings row.
class FtpWindows : public ::testing::Test {
protected:
    void SetUp() override {
        Station& s = Station::shared();
        exportDir = s.dir() + "/ftpexport/";
        importDir = s.dir() + "/ftpimport/";
        for (const QString& d : {exportDir, importDir}) {
            // Removes whatever an earlier test left, so that the exact folder listings in the
            // tests hold.
            QDir(d).removeRecursively();
            QDir().mkpath(d);
        }
        server = std::make_unique<FtpServer>(serverRoot.path());
        // The trigger goes first because a test that stopped early could have left it, and it
        // would block new ftpbilgi rows. The server address is stored with blanks around it, so
        // passes have to trim it. The two ftpicerik lines name the same file, once for 'ABC ' and
        // once for 'ABC', and must lead to a single record. The upload window is 13:00 to 13:30,
        // the download window 14:00 to 14:30.
        sql("DROP TRIGGER IF EXISTS refuse ON ftpbilgi; DELETE FROM ftpicerik; DELETE FROM ftpbilgi; DELETE FROM "
            "ftpparam;"
            "INSERT INTO ftpparam (otomatikkod, sunucu, kullanici, sifre, export, import, exbastime, exbittime,"
            " imbastime, imbittime, dosyayap) VALUES (57, ' 127.0.0.1 ', 'ftpkullanici', 'ftp-sifre', '" +
            exportDir + "', '" + importDir +
            "', '13:00:00', '13:30:00', '14:00:00', '14:30:00', false);"
            "INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES"
            " ('ABC ', 'A1.csv', 'x', 1, true, '2026-03-06'), ('ABC', 'A1.csv', 'y', 2, true, '2026-03-06');");
    }
    void TearDown() override { server.reset(); }

    QString sql(const QString& text) { return Station::shared().psql("tervansys", text); }
    // Flattens the table to one string in sira order, rows parted by a blank: firm, file sent,
    // time sent, drm, answer file, answer time. A row still waiting reads "ABC|A1.zip|2026-03-07
    // 13:10|false||". The coalesce calls matter: joining a NULL makes the whole row NULL, and
    // string_agg would then drop it unseen. An empty table gives an empty string.
    QString ftpbilgi() {
        return sql("SELECT string_agg(trim(firma) || '|' || gidendsy || '|' || to_char(gidentrh, 'YYYY-MM-DD HH24:MI') "
                   "|| '|' ||"
                   " drm::text || '|' || coalesce(gelendsy, '') || '|' || coalesce(to_char(gelentrh, 'YYYY-MM-DD "
                   "HH24:MI'), ''),"
                   " ' ' ORDER BY sira) FROM ftpbilgi");
    }

    // Declared before the server, so the folder outlives the server that uses it.
    TempDir serverRoot;
    std::unique_ptr<FtpServer> server;
    QString exportDir, importDir;
};

} // namespace

TEST_F(FtpWindows, UploadSendsEveryArchiveAndRecordsOnlyThoseOfIntegrationLines) {
    // The length is given because the bytes hold a NUL, where a plain conversion would stop; 18
    // also takes in the literal's closing NUL. The line ending and the NUL would show a transfer
    // made in text mode.
    const QByteArray a1 = QByteArray("PK\x03\x04 a1 \r\n\0 bytes", 18), b1 = "PK b1", empty = "PK empty";
    writeFile(exportDir + "A1.zip", a1);
    writeFile(exportDir + "A1.csv", "source");
    writeFile(exportDir + "B1.zip", b1);
    writeFile(exportDir + "E-57-06032026.zip", empty);
    // Holds only blanks, yet its archive is sent like the others. Neither this name nor B1 has an
    // ftpicerik line, so neither gets a record.
    writeFile(exportDir + "E-57-06032026.csv", "  \r\n");
    writeFile(exportDir + "C1.csv", "not archived yet");
    FtpAssistant t(server->port());
    t.a->tables.ftpicerik->reread();
    EXPECT_TRUE(upload(*t.a));

    EXPECT_EQ(readFile(serverRoot.file("A1.zip")), a1);
    EXPECT_EQ(readFile(serverRoot.file("B1.zip")), b1);
    EXPECT_EQ(readFile(serverRoot.file("E-57-06032026.zip")), empty);
    // Exactly the three archives: no source file was sent and no temporary upload name is left
    // behind.
    EXPECT_EQ(QDir(serverRoot.path()).entryList(QDir::Files).size(), 3);
    // A1.csv and the E-57 file go together with their archives. C1.csv has no archive yet, so it
    // has to wait.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList({"C1.csv"}));
    EXPECT_EQ(ftpbilgi(), "ABC|A1.zip|2026-03-07 13:10|false||");
    EXPECT_EQ(t.a->context.lines(), QStringList({exportDir + "A1.zip gönderildi.", exportDir + "B1.zip gönderildi.",
                                                 exportDir + "E-57-06032026.zip gönderildi."}));
    EXPECT_EQ(t.prompter.texts(), QStringList({"İşlem tamamlandı.", "İşlem tamamlandı.", "İşlem tamamlandı."}));
    // The busy flag must be down again after the pass.
    EXPECT_EQ(t.a->integration.expryd, 0);
    EXPECT_TRUE(t.a->integration.gitti);
}

// An integration file under another extension than .csv goes with its archive; a file of another
// name beside it stays.
TEST_F(FtpWindows, UploadRemovesTheFileTheArchiveHoldsWhateverItsExtension) {
    writeFile(exportDir + "T1.txt", "satır\r\n");
    writeFile(exportDir + "T1.dat", "not in the archive");
    ZipArchiver zip;
    // The first argument is the archive's path without its extension, so this makes T1.zip holding
    // T1.txt.
    const Result<> added = zip.addFile(exportDir + "T1", exportDir + "T1.txt");
    ASSERT_TRUE(added) << added.error().text.toStdString();
    EXPECT_EQ(archivedNames(exportDir + "T1.zip"), QStringList{"T1.txt"});
    FtpAssistant t(server->port());
    EXPECT_TRUE(upload(*t.a));
    EXPECT_TRUE(QFileInfo::exists(serverRoot.file("T1.zip")));
    // T1.dat shares the base name T1 but is not listed in the archive, so matching on the base
    // name alone would wrongly delete it.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList{"T1.dat"});
    EXPECT_EQ(t.a->context.lines(), QStringList{exportDir + "T1.zip gönderildi."});
}

TEST_F(FtpWindows, DownloadFetchesTheAnswersThatAreThereAndCompletesTheirRows) {
    // The answer's name is the sent name with its first letter replaced by S: F123.zip is answered
    // by S123.zip, F999.zip by S999.zip. Q1.zip would ask for S1.zip, but its drm is already true.
    sql("INSERT INTO ftpbilgi (firma, gidentrh, gidendsy, drm) VALUES ('ABC', '2026-03-07 13:10', 'F123.zip', false),"
        " ('ABC', '2026-03-07 13:11', 'F999.zip', false), ('XYZ', '2026-03-01 13:00', 'Q1.zip', true)");
    const QByteArray answer("PK answer \r\n\0", 13);
    writeFile(serverRoot.file("S123.zip"), answer);
    writeFile(serverRoot.file("S1.zip"), "must not be fetched: its row is answered");
    // A fetched answer must replace a local file of the same name.
    writeFile(importDir + "S123.zip", "an older answer");
    FtpAssistant t(server->port(), QDateTime(QDate(2026, 3, 8), QTime(14, 5, 0)));
    EXPECT_TRUE(download(*t.a));
    EXPECT_EQ(readFile(importDir + "S123.zip"), answer);
    EXPECT_EQ(QDir(importDir).entryList(QDir::Files), QStringList({"S123.zip"}));
    // The answer is stamped with the day only: the clock says 14:05, the row says 00:00. The time
    // sent stays as it was, and the row without an answer is untouched.
    EXPECT_EQ(ftpbilgi(), "ABC|F123.zip|2026-03-07 13:10|true|S123.zip|2026-03-08 00:00 "
                          "ABC|F999.zip|2026-03-07 13:11|false|| XYZ|Q1.zip|2026-03-01 13:00|true||");
    // An answer that is not on the server yet is no trouble: the pass returns true and writes no
    // line about S999.zip.
    EXPECT_EQ(t.a->context.lines(), QStringList({"S123.zip alındı."}));
    EXPECT_EQ(t.a->integration.impryd, 0);

    // The late answer comes the next pass; the first is not fetched again.
    writeFile(serverRoot.file("S999.zip"), "late");
    EXPECT_TRUE(download(*t.a));
    EXPECT_EQ(readFile(importDir + "S999.zip"), QByteArray("late"));
    // The lines add up over the passes of one assistant, so a second fetch of S123.zip would show
    // here as well.
    EXPECT_EQ(t.a->context.lines(), QStringList({"S123.zip alındı.", "S999.zip alındı."}));
    EXPECT_EQ(sql("SELECT count(*) FROM ftpbilgi WHERE NOT drm"), "0");
}

TEST_F(FtpWindows, AServerThatFailsLosesNothing) {
    writeFile(exportDir + "A1.zip", "PK a1");
    writeFile(exportDir + "A1.csv", "source");
    // Every way of failing to connect must look the same: the pass returns false, writes one line,
    // leaves both files and the table alone, and netvar is down.
    const auto unchanged = [&](FtpAssistant& t, const char* what) {
        EXPECT_FALSE(upload(*t.a)) << what;
        EXPECT_EQ(t.a->context.lines(), QStringList({"FTP bağlantısı başarısız !"})) << what;
        EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList({"A1.csv", "A1.zip"})) << what;
        EXPECT_EQ(ftpbilgi(), "") << what;
        EXPECT_FALSE(t.a->integration.netvar);
    };
    {
        // Changed before the assistant is built, so its tables are loaded with the wrong password;
        // the server still expects the old one.
        sql("UPDATE ftpparam SET sifre = 'yanlis'");
        FtpAssistant t(server->port());
        unchanged(t, "wrong password");
        sql("UPDATE ftpparam SET sifre = 'ftp-sifre'");
    }
    {
        server->stop();
        FtpAssistant t(server->port());
        unchanged(t, "server stopped");
        server->start();
    }
    {
        // Accepts the connection and says nothing.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, so the system picks a free one, which getsockname reads back
        // below. Since accept() is never called, the system completes the connection from the
        // listen queue and the client waits for a greeting that does not come.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::listen(fd, 8);
        socklen_t n = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &n);
        FtpAssistant t(ntohs(addr.sin_port));
        unchanged(t, "silent server");
        ::close(fd);
    }
    {
        // Stopped while the pass runs: the archive not yet sent stays for the next pass.
        writeFile(exportDir + "B1.zip", "PK b1");
        FtpAssistant t(server->port());
        // The notice follows a finished archive, so the server stops after A1.zip and before
        // B1.zip.
        t.prompter.onNotice = [&](const QString&) { server->stop(); };
        EXPECT_FALSE(upload(*t.a));
        EXPECT_EQ(t.a->context.lines(), QStringList({exportDir + "A1.zip gönderildi.", "FTP bağlantısı başarısız !"}));
        EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList({"B1.zip"}));
        server->start();
        t.prompter.onNotice = nullptr;
        // The same assistant connects again although it was given the port only once: the server
        // keeps its port over stop and start.
        EXPECT_TRUE(upload(*t.a));
        EXPECT_EQ(readFile(serverRoot.file("B1.zip")), QByteArray("PK b1"));
        EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    }
    // B1.zip was sent too, but has no ftpicerik line, so A1.zip has the only row.
    EXPECT_EQ(ftpbilgi(), "ABC|A1.zip|2026-03-07 13:10|false||");
}

TEST_F(FtpWindows, AServerKilledMidTransferKeepsTheArchiveAndTheRow) {
    // Throttled, so the kill falls inside the transfer.
    const auto restart = [&](int rate) {
        server->stop();
        // Set between stop and start, so the new server process runs with the new rate.
        server->setRate(rate);
        server->start();
    };
    const auto killSoon = [&](const QString& waitFor) {
        // Read before the thread starts, so the thread works on its own copies and does not touch
        // the server object. It has to be called after restart(), which brings a new process.
        const pid_t pid = pid_t(server->pid());
        return std::thread([pid, waitFor] {
            // Waits until the file has 128 KiB, but for at most 400 steps of 5 ms, about two
            // seconds. With an empty path it always waits the full time. The throttled file of
            // just over 1 MiB must still be under way by then.
            for (int i = 0; i < 400 && (waitFor.isEmpty() || QFileInfo(waitFor).size() < (128 << 10)); ++i)
                QThread::msleep(5);
            ::kill(pid, SIGKILL);
        });
    };
    QByteArray big(1 << 20, 'z');
    // A recognisable tail with a NUL, so that a copy cut short or altered at its end does not
    // compare equal.
    big += QByteArray("\r\n\0PK", 5);
    writeFile(exportDir + "A1.zip", big);
    writeFile(exportDir + "A1.csv", "source");
    restart(256 * 1024);
    FtpAssistant t(server->port());
    t.a->tables.ftpicerik->reread();
    // Started before the pass because upload() blocks. An upload in progress lies on the server
    // under the .part name.
    std::thread killer = killSoon(serverRoot.file("A1.zip.part"));
    EXPECT_FALSE(upload(*t.a));
    // Joined before the ASSERT below, which may leave the test: destroying a thread that was not
    // joined ends the whole program.
    killer.join();
    ASSERT_EQ(t.a->context.lines().size(), 1);
    EXPECT_TRUE(t.a->context.lines()[0].startsWith("[ FTP - 07/03/2026 ] " + exportDir + "A1.zip gönderilemedi: "))
        << t.a->context.lines()[0].toStdString();
    EXPECT_TRUE(t.prompter.texts().isEmpty()) << "no \"İşlem tamamlandı.\"";
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList({"A1.csv", "A1.zip"}));
    // The final name must not appear for a partial upload, or the other side could take it for a
    // whole archive.
    EXPECT_FALSE(QFileInfo::exists(serverRoot.file("A1.zip")));
    EXPECT_EQ(ftpbilgi(), "");

    // While the server is down the passes say so and end with an error; nothing moves.
    server->stop();
    EXPECT_FALSE(upload(*t.a));
    // Gives the download a row that waits for an answer while the server is down.
    sql("INSERT INTO ftpbilgi (firma, gidentrh, gidendsy, drm) VALUES ('ABC', '2026-03-06 13:10', 'F1.zip', false)");
    EXPECT_FALSE(download(*t.a));
    EXPECT_EQ(t.a->context.lines().mid(1), QStringList({"FTP bağlantısı başarısız !", "FTP bağlantısı başarısız !"}));
    // F1.zip would ask for S1.zip, just as A1.zip does below, so the row is removed before that
    // part.
    sql("DELETE FROM ftpbilgi");

    // Back again: the archive goes whole, the row is written once.
    restart(0);
    EXPECT_TRUE(upload(*t.a));
    EXPECT_EQ(readFile(serverRoot.file("A1.zip")), big);
    EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(ftpbilgi(), "ABC|A1.zip|2026-03-07 13:10|false||");

    // An answer cut off: the earlier local answer stays, the row waits for the next pass.
    QFile::rename(serverRoot.file("A1.zip"), serverRoot.file("S1.zip"));
    writeFile(importDir + "S1.zip", "an older answer");
    restart(256 * 1024);
    // No file is watched here, so the kill comes after the fixed wait.
    killer = killSoon(QString());
    EXPECT_FALSE(download(*t.a));
    killer.join();
    EXPECT_TRUE(t.a->context.lines().last().startsWith("[ FTP - 07/03/2026 ] S1.zip alınamadı: "))
        << t.a->context.lines().last().toStdString();
    EXPECT_EQ(readFile(importDir + "S1.zip"), QByteArray("an older answer"));
    // Hidden files are listed too, so that a leftover temporary file would show whatever its name.
    EXPECT_EQ(QDir(importDir).entryList(QDir::Files | QDir::Hidden), QStringList({"S1.zip"}));
    EXPECT_EQ(sql("SELECT drm::text FROM ftpbilgi"), "false");
    restart(0);
    EXPECT_TRUE(download(*t.a));
    EXPECT_EQ(readFile(importDir + "S1.zip"), big);
    EXPECT_EQ(sql("SELECT drm::text || ' ' || gelendsy FROM ftpbilgi"), "true S1.zip");
}

TEST_F(FtpWindows, FolderTroubleGivesItsLineAndKeepsTheArchive) {
    {
        sql("UPDATE ftpparam SET export = '" + exportDir + "yok/'");
        FtpAssistant t(server->port());
        EXPECT_FALSE(upload(*t.a));
        EXPECT_EQ(t.a->context.lines(), QStringList({"CSV dosyaları hedef klasörü hatalı..!"}));
        EXPECT_EQ(t.a->integration.expryd, 0);
        sql("UPDATE ftpparam SET export = '" + exportDir + "'");
    }
    writeFile(exportDir + "A1.zip", "PK a1");
    writeFile(exportDir + "A1.csv", "source");
    FtpAssistant t(server->port());
    {
        // Sent, but the folder keeps it: its row is written once, and the archive is sent again.
        ReadOnlyDir locked(exportDir);
        // The read-only folder refuses the deletion, not the sending, and both passes report
        // false.
        EXPECT_FALSE(upload(*t.a));
        EXPECT_FALSE(upload(*t.a));
    }
    // One line for two passes: the same archive failing again does not repeat it.
    EXPECT_EQ(t.a->context.lines(), QStringList({exportDir + "A1.zip gönderildi, silinemedi."}));
    EXPECT_EQ(ftpbilgi(), "ABC|A1.zip|2026-03-07 13:10|false||");
    EXPECT_TRUE(upload(*t.a));
    EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    // The third pass sent the archive once more, and still there is one row.
    EXPECT_EQ(ftpbilgi(), "ABC|A1.zip|2026-03-07 13:10|false||");

    // An import folder that cannot take the answer: the row stays unanswered.
    writeFile(serverRoot.file("S1.zip"), "answer");
    sql("UPDATE ftpparam SET import = '" + importDir + "yok/'");
    EXPECT_FALSE(download(*t.a));
    EXPECT_EQ(t.a->context.lines().last(), importDir + "yok/S1.zip yazılamadı: No such file or directory");
    EXPECT_EQ(sql("SELECT drm::text FROM ftpbilgi"), "false");
}

TEST_F(FtpWindows, HostileNamesAreRefused) {
    // Backslashes are ordinary characters in a Linux file name, so this is one real file in the
    // export folder, whose name would read as a path on Windows.
    writeFile(exportDir + "alt\\..\\kacak.zip", "PK");
    // With its first letter replaced this would ask for S/../../etc.zip, a path that climbs out of
    // the import folder.
    sql("INSERT INTO ftpbilgi (firma, gidentrh, gidendsy, drm) VALUES ('ABC', '2026-03-07 13:10', 'x/../../etc.zip', "
        "false)");
    FtpAssistant t(server->port());
    EXPECT_FALSE(upload(*t.a));
    EXPECT_FALSE(download(*t.a));
    EXPECT_EQ(t.a->context.lines(), QStringList({"\"alt\\..\\kacak.zip\" dosya adı geçersiz; gönderilmedi.",
                                                 "\"x/../../etc.zip\" dosya adı geçersiz; cevabı alınmadı."}));
    EXPECT_TRUE(QDir(serverRoot.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FtpWindows, WindowTicksRunPassesFromStartToEndOnly) {
    // A pass against a missing folder leaves one line: that shows each pass.
    sql("UPDATE ftpparam SET export = '" + exportDir + "yok/'");
    // One second before the window opens.
    FtpAssistant t(server->port(), QDateTime(QDate(2026, 3, 7), QTime(12, 59, 59)));
    Assistant& a = *t.a;
    a.timer("export").setInterval(1000);
    ftp_expOpening(a.tables, a.timer("export"));
    EXPECT_TRUE(a.timer("export").isActive()) << "both window times are set";
    const QString pass = "CSV dosyaları hedef klasörü hatalı..!";
    struct Case {
        QTime at;
        // A running total over all ticks so far, not the number for this tick.
        int passes;
    };
    // The start belongs to the window and the end does not: 13:00:00 and 13:29:59 each run a pass,
    // 13:30:00 runs none, so the total stays at 2.
    for (const Case& c : {Case{QTime(12, 59, 59), 0}, Case{QTime(13, 0, 0), 1}, Case{QTime(13, 29, 59), 2},
                          Case{QTime(13, 30, 0), 2}, Case{QTime(23, 59, 59), 2}}) {
        t.clock.set(QDateTime(QDate(2026, 3, 7), c.at));
        ftp_expTick(a.context, a.tables, a.integration, a.timer("export"));
        EXPECT_EQ(a.context.lines().count(pass), c.passes) << c.at.toString().toStdString();
        EXPECT_TRUE(a.timer("export").isActive());
    }
    // Busy beside the writer or the download: nothing, the timer stays on.
    t.clock.set(QDateTime(QDate(2026, 3, 8), QTime(13, 0, 0)));
    // The clock is inside the window again, so only the raised flag can hold the pass back. Each
    // flag is tried alone and lowered before the next.
    for (int IntegrationState::*flag : {&IntegrationState::fileyap, &IntegrationState::impryd}) {
        a.integration.*flag = 1;
        ftp_expTick(a.context, a.tables, a.integration, a.timer("export"));
        a.integration.*flag = 0;
        EXPECT_EQ(a.context.lines().count(pass), 2);
        EXPECT_TRUE(a.timer("export").isActive());
    }
    // Missing server settings switch the window off.
    sql("UPDATE ftpparam SET sunucu = '  '");
    // A server name of blanks counts as missing. The tick sees the change without a reread by the
    // test.
    ftp_expTick(a.context, a.tables, a.integration, a.timer("export"));
    EXPECT_EQ(a.context.lines().last(), "FTP bağlantı ayarları eksik...");
    EXPECT_FALSE(a.timer("export").isActive());

    // The download window with no times set is not started.
    sql("UPDATE ftpparam SET imbastime = NULL");
    // The opening step goes by the loaded row, so the test rereads it first. Only the start time
    // is NULL; one missing time is enough to leave the timer off.
    a.tables.ftpparam->reread();
    ftp_impOpening(a.tables, a.timer("import"));
    EXPECT_FALSE(a.timer("import").isActive());
}

TEST_F(FtpWindows, FoldersOfTheSettingsRowAreDriveCPathsUnderTheRootOrRefused) {
    // A working folder of its own, which must stay empty whatever the row says.
    TempDir work;
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    const QString mapped = Station::shared().dir() + "/TervanSQL/Entegre/imports/";
    QDir().mkpath(mapped);
    QFile::remove(mapped + "S1.zip");
    // Bait: if an empty or relative export folder were taken as the working folder, this archive
    // would be sent.
    writeFile(work.file("A1.zip"), "PK in the working folder");
    writeFile(serverRoot.file("S1.zip"), "answer");
    sql("INSERT INTO ftpbilgi (firma, gidentrh, gidendsy, drm) VALUES ('ABC', '2026-03-07 13:10', 'A1.zip', false)");
    FtpAssistant t(server->port());
    // Three forms that are not full paths: nothing at all, a relative folder, and a drive letter
    // without a slash after it, which Windows reads as relative to the current folder of that
    // drive.
    for (const char* folder : {"", "ftpexport\\", "C:ftpexport\\"}) {
        sql(QString("UPDATE ftpparam SET export = '%1', import = '%1'").arg(folder));
        t.a->tables.ftpparam->reread();
        EXPECT_FALSE(upload(*t.a)) << folder;
        EXPECT_EQ(t.a->context.lines().last(), "CSV dosyaları hedef klasörü hatalı..!");
        EXPECT_FALSE(download(*t.a)) << folder;
        EXPECT_EQ(t.a->context.lines().last(),
                  QString("[ FTP - 07/03/2026 ] içe aktarma klasörü (ftpparam.import) tam bir yol "
                          "değil: \"%1\"; cevap dosyaları alınmadı.")
                      .arg(QString(folder).trimmed()));
    }
    EXPECT_FALSE(QFileInfo::exists(serverRoot.file("A1.zip"))) << "nothing sent from the working folder";
    // Neither sent and deleted, nor joined by a fetched S1.zip.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"A1.zip"}));
    // The row's Windows form lands under the root.
    sql("UPDATE ftpparam SET import = 'C:\\TervanSQL\\Entegre\\imports\\'");
    EXPECT_TRUE(download(*t.a));
    EXPECT_EQ(readFile(mapped + "S1.zip"), QByteArray("answer"));
    QDir::setCurrent(before);
}

TEST_F(FtpWindows, AFullImportFolderSaysSoWithTheSystemsReason) {
    SmallDisk disk(importDir + "kucuk", "64k");
    if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
    // 1 MiB against a 64k disk, so the write must fail partway.
    QByteArray big(1 << 20, 'x');
    writeFile(serverRoot.file("S1.zip"), big);
    sql("UPDATE ftpparam SET import = '" + disk.dir + "/'");
    sql("INSERT INTO ftpbilgi (firma, gidentrh, gidendsy, drm) VALUES ('ABC', '2026-03-07 13:10', 'A1.zip', false)");
    FtpAssistant t(server->port());
    EXPECT_FALSE(download(*t.a));
    EXPECT_EQ(t.a->context.lines(), QStringList({disk.dir + "/S1.zip yazılamadı: No space left on device"}));
    EXPECT_EQ(sql("SELECT drm::text FROM ftpbilgi"), "false");
    // The partial file must be gone as well, or it would go on filling the disk and could pass for
    // an answer.
    EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(FtpWindows, ALineWrittenAfterTheProgramOpenedStillGetsItsRecord) {
    FtpAssistant t(server->port());
    // Written after the assistant loaded its tables, so the record depends on the pass reading
    // ftpicerik afresh. The blanks around the firm and the file name must not prevent the match
    // with B1.zip.
    sql("INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES ('XYZ ', ' B1.csv', 'x', 1, true, "
        "'2026-03-07')");
    writeFile(exportDir + "B1.zip", "PK b1");
    EXPECT_TRUE(upload(*t.a));
    EXPECT_EQ(ftpbilgi(), "XYZ|B1.zip|2026-03-07 13:10|false||");
}

// A record the server refuses: the archive sent stays for the next pass, which records it once;
// an answer fetched leaves its row unanswered. Each says so and the pass goes on.
TEST_F(FtpWindows, ARefusedRecordKeepsTheArchiveOrTheRowAndThePassGoesOn) {
    writeFile(exportDir + "A1.zip", "PK a1");
    writeFile(exportDir + "A1.csv", "source");
    writeFile(exportDir + "B1.zip", "PK b1");
    // The waiting row goes in before the trigger exists, since the trigger refuses inserts and
    // updates alike.
    sql("INSERT INTO ftpbilgi (firma, gidentrh, gidendsy, drm) VALUES ('ABC', '2026-03-06 13:10', 'F2.zip', false);"
        "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS"
        " $$BEGIN RAISE EXCEPTION 'refused by the test'; END$$;"
        "CREATE TRIGGER refuse BEFORE INSERT OR UPDATE ON ftpbilgi FOR EACH ROW EXECUTE FUNCTION refuse()");
    writeFile(serverRoot.file("S2.zip"), "answer");
    FtpAssistant t(server->port());
    EXPECT_FALSE(upload(*t.a));
    EXPECT_FALSE(download(*t.a));
    const QStringList lines = t.a->context.lines();
    // Stops here on a wrong count, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("[ FTP - 07/03/2026 ] A1.zip için ftpbilgi kaydı yazılamadı: "))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains("refused by the test")) << lines[0].toStdString();
    // B1.zip needs no record, so the trigger does not touch it; it shows that the pass went on
    // after A1.zip failed.
    EXPECT_EQ(lines[1], exportDir + "B1.zip gönderildi.");
    // The answer is saved and announced before its row is updated, so both this line and the
    // refusal appear for S2.zip.
    EXPECT_EQ(lines[2], "S2.zip alındı.");
    EXPECT_TRUE(lines[3].startsWith("[ FTP - 07/03/2026 ] S2.zip için ftpbilgi kaydı yazılamadı: "))
        << lines[3].toStdString();
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList({"A1.csv", "A1.zip"}));
    EXPECT_EQ(sql("SELECT string_agg(gidendsy || ' ' || drm::text, ',') FROM ftpbilgi"), "F2.zip false");

    sql("DROP TRIGGER refuse ON ftpbilgi");
    EXPECT_TRUE(upload(*t.a));
    EXPECT_TRUE(download(*t.a));
    EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    // A1.zip was sent twice but has one row. It has no answer yet, so the coalesce leaves a blank
    // before the comma; without it the NULL would drop the row from the string.
    EXPECT_EQ(sql("SELECT string_agg(gidendsy || ' ' || drm::text || ' ' || coalesce(gelendsy, ''), ',' ORDER BY "
                  "gidendsy) FROM ftpbilgi"),
              "A1.zip false ,F2.zip true S2.zip");
}
