/*
 * Drives FtpKit through whole sessions against a live server on the loopback: open, change folder,
 * list by mask, fetch, close. The tests share no fixture; each builds its own TempDir and
 * FtpServer, so remote files are simply written under the server's root before the session asks
 * for them. After the plain session come the failures: a bad login, malformed settings, a stopped
 * server, a socket that never answers and a server process frozen by a signal. Calls that meet
 * silence must return false within a time bound, and a failed download must leave the local folder
 * as it was.
 */
#include "platform/ftpkit.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
QString port(const FtpServer& s) {
    return QString::number(s.port());
}
} // namespace

TEST(FtpKit, OpensChangesFolderAsWrittenListsByMaskWithKindsAndFetches) {
    TempDir remote, local;
    const QString folder = remote.file("Tervan/TERVAN/");
    // 150002 bytes in all, well above the 4096 allowed to fetchBytes below, while the 64-byte
    // signature fits.
    const QByteArray program = QByteArray("MZ") + QByteArray(150000, 'p');
    writeFile(folder + "TERVAN_124.ex", program);
    writeFile(folder + "TERVAN_124.ex.sig", QByteArray(64, 's'));
    writeFile(folder + "tervansys_123.EX", "sys");
    writeFile(folder + "Tervan Şube_3.ex", "blank and letters");
    writeFile(folder + "notlar.txt", "not offered");
    // A folder whose name fits the mask: the listing must report it with kind D, not drop it or
    // pass it off as a file.
    QDir().mkpath(folder + "eski_1.ex");
    FtpServer server(remote.path());

    FtpKit ftp;
    ASSERT_TRUE(ftp.open(server.user(), server.password(), "127.0.0.1", port(server))) << qPrintable(ftp.errorText());
    ASSERT_TRUE(ftp.changeFolder("Tervan\\TERVAN\\")) << qPrintable(ftp.errorText());
    std::vector<FtpKit::Entry> entries;
    ASSERT_TRUE(ftp.list("*.ex", entries)) << qPrintable(ftp.errorText());
    QStringList seen;
    for (const auto& e : entries)
        seen << e.name + "=" + e.kind;
    // Sorted because the server's own order is not under test. The sort goes by character code, so
    // "TERVAN" comes before "Tervan" and capitals before small letters.
    seen.sort();
    // The mask ignores case, since "tervansys_123.EX" is in, and covers the whole name, since
    // "TERVAN_124.ex.sig" is out.
    EXPECT_EQ(seen, QStringList({"TERVAN_124.ex=N", "Tervan Şube_3.ex=N", "eski_1.ex=D", "tervansys_123.EX=N"}));

    EXPECT_FALSE(ftp.list("*.zip", entries));
    EXPECT_TRUE(entries.empty());
    // Asking with false leaves the code in place and asking with true clears it after reading, so
    // the three calls give noMatch, noMatch and 0.
    EXPECT_EQ(ftp.errorCode(false), FtpKit::noMatch);
    EXPECT_EQ(ftp.errorCode(true), FtpKit::noMatch);
    EXPECT_EQ(ftp.errorCode(false), 0);

    ASSERT_TRUE(ftp.fetch("TERVAN_124.ex", local.file("TERVAN.exe"), false)) << qPrintable(ftp.errorText());
    EXPECT_EQ(readFile(local.file("TERVAN.exe")), program);
    ASSERT_TRUE(ftp.fetch("Tervan Şube_3.ex", local.file("Tervan Şube.exe"), false)) << qPrintable(ftp.errorText());
    EXPECT_EQ(readFile(local.file("Tervan Şube.exe")), "blank and letters");
    QByteArray sig;
    ASSERT_TRUE(ftp.fetchBytes("TERVAN_124.ex.sig", sig, 4096));
    EXPECT_EQ(sig, QByteArray(64, 's'));
    EXPECT_FALSE(ftp.fetchBytes("TERVAN_124.ex", sig, 4096)) << "larger than allowed";
    // With true as the last argument an existing local file makes the fetch fail; with false, as
    // above, it may be replaced.
    EXPECT_FALSE(ftp.fetch("TERVAN_124.ex", local.file("TERVAN.exe"), true)) << "exists";

    // A failed download leaves what was there.
    EXPECT_FALSE(ftp.fetch("TERVAN_999.ex", local.file("TERVAN.exe"), false));
    EXPECT_GT(ftp.errorCode(false), FtpKit::transferBase);
    EXPECT_EQ(readFile(local.file("TERVAN.exe")), program);
    EXPECT_FALSE(ftp.fetch("TERVAN_999.ex", local.file("yeni.exe"), false));
    EXPECT_FALSE(QFile::exists(local.file("yeni.exe")));

    EXPECT_FALSE(ftp.changeFolder("Tervan\\YOK\\"));
    // The current folder stays as it was.
    EXPECT_TRUE(ftp.list("*.ex", entries));
    ftp.close();
    EXPECT_FALSE(ftp.list("*.ex", entries));
}

TEST(FtpKit, WrongLoginStoppedServerAndHostileSettingsFailAndNothingHangs) {
    TempDir remote;
    FtpServer server(remote.path());
    // Short limits, so that the silent socket at the end is given up inside its 10000 ms bound.
    FtpKit ftp(FtpKit::Timeouts{3, 3});
    EXPECT_FALSE(ftp.open(server.user(), "yanlış", "127.0.0.1", port(server)));
    EXPECT_FALSE(ftp.errorText().contains("yanlış"));
    // The server is up and the login is right, so only the host text can cause the refusal. A
    // slash, an "@" or a blank would change the meaning of an address put together from it.
    for (const char* host : {"", "127.0.0.1/x", "user@127.0.0.1", "127.0.0.1 x"})
        EXPECT_FALSE(ftp.open(server.user(), server.password(), host, port(server))) << host;
    // Ports run from 1 to 65535, so 0 and 70000 fall just outside; "21x" must not be read as 21.
    for (const char* p : {"", "0", "70000", "21x"})
        EXPECT_FALSE(ftp.open(server.user(), server.password(), "127.0.0.1", p)) << p;

    ASSERT_TRUE(ftp.open(server.user(), server.password(), "127.0.0.1", port(server)));
    // Stopped under an open session: the listing must notice the loss, a new open must fail, and
    // the same object must work again once the server is back.
    server.stop();
    std::vector<FtpKit::Entry> entries;
    EXPECT_FALSE(ftp.list("*.ex", entries));
    EXPECT_FALSE(ftp.open(server.user(), server.password(), "127.0.0.1", port(server)));
    server.start();
    EXPECT_TRUE(ftp.open(server.user(), server.password(), "127.0.0.1", port(server))) << qPrintable(ftp.errorText());

    // A server that takes the connection and never says a word.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so bind picks a free one and getsockname reads it back. Nothing calls
    // accept: the kernel completes the connection by itself, and only FtpKit's own timeout can end
    // the wait for a greeting.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(ftp.open(server.user(), server.password(), "127.0.0.1", QString::number(ntohs(addr.sin_port))));
    EXPECT_LT(t.elapsed(), 10000);
    ::close(s);
}

namespace {
// The test server's process, a child of this one.
pid_t serverPid() {
    // Processes appear in /proc as folders named by their number; the other folders there fail the
    // number check. A process that ends during the walk fails to open and is passed over.
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool numeric = false;
        const pid_t pid = entry.toInt(&numeric);
        if (!numeric) continue;
        QFile stat("/proc/" + entry + "/stat"), cmd("/proc/" + entry + "/cmdline");
        if (!stat.open(QIODevice::ReadOnly) || !cmd.open(QIODevice::ReadOnly)) continue;
        // Field 3, counted from zero, is the parent's number: "812 (python3) S 640 ..." gives 640.
        // Comparing it with getpid() keeps the server of another test run from being picked.
        const QList<QByteArray> fields = stat.readAll().split(' ');
        if (fields.size() > 3 && fields[3].toInt() == getpid() && cmd.readAll().contains("ftpserver.py")) return pid;
    }
    return 0;
}
} // namespace

TEST(FtpKit, AServerThatStallsIsGivenUp) {
    TempDir remote, local;
    writeFile(remote.file("Tervan/TERVAN/TERVAN_124.ex"), QByteArray(100 * 1024 * 1024, 'b'));
    FtpServer server(remote.path());
    const pid_t pid = serverPid();
    // The fallback 0 must not reach kill, where it would signal this test's whole process group.
    ASSERT_GT(pid, 0);
    FtpKit ftp(FtpKit::Timeouts{3, 2});
    ASSERT_TRUE(ftp.open(server.user(), server.password(), "127.0.0.1", port(server)));
    ASSERT_TRUE(ftp.changeFolder("Tervan\\TERVAN\\"));

    // Stalled before it answers.
    ::kill(pid, SIGSTOP);
    // The frozen process still holds its sockets, so no close or reset arrives and only a timeout
    // can end the fetch.
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(ftp.fetch("TERVAN_124.ex", local.file("TERVAN.exe"), false));
    EXPECT_LT(t.elapsed(), 8000);
    ::kill(pid, SIGCONT);
    EXPECT_FALSE(QFile::exists(local.file("TERVAN.exe")));

    // Stalled in the middle of the data.
    ASSERT_TRUE(ftp.open(server.user(), server.password(), "127.0.0.1", port(server)));
    ASSERT_TRUE(ftp.changeFolder("Tervan\\TERVAN\\"));
    std::atomic<bool> stopped = false;
    std::thread watcher([&] {
        // At 200 microseconds or more a round this lasts at least 4 s, and the count makes sure
        // that join returns even if the partial file never grows past 1 MiB.
        for (int i = 0; i < 20000 && !stopped; ++i) {
            if (QFileInfo(local.file("TERVAN.exe.part")).size() > 1024 * 1024) {
                ::kill(pid, SIGSTOP);
                stopped = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    t.restart();
    const bool fetched = ftp.fetch("TERVAN_124.ex", local.file("TERVAN.exe"), false);
    watcher.join();
    ::kill(pid, SIGCONT);
    // Comes after the join and SIGCONT because a failed ASSERT leaves the test at once: a thread
    // still joinable would end the whole process when destroyed, and the server would stay frozen.
    ASSERT_TRUE(stopped) << "the download ended before it could be stalled";
    EXPECT_FALSE(fetched);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(QFile::exists(local.file("TERVAN.exe")));
    EXPECT_FALSE(QFile::exists(local.file("TERVAN.exe.part")));
}
