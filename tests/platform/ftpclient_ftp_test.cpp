// The FTP transfers against a real server: whole files both ways, and every way a server fails.
#include "platform/ftpclient.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/qtprint.h"
#include "tests/support/smalldisk.h"
#include "tests/support/station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes a text transfer would change: every byte value, line ends of each kind and a NUL.
QByteArray binaryBytes(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((unsigned(i) * 7919u) % 256u);
    return b + QByteArray("\r\n\n\r\0", 5);
}

// Listens on a loopback port and never accepts: the kernel completes connections, nobody answers.
struct SilentServer {
    int fd = -1;
    quint16 port = 0;
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0)
            ADD_FAILURE() << "silent server: no loopback port";
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(fd); }
};

class FtpClient : public ::testing::Test {
protected:
    FtpLogin login(quint16 port, const QString& password = QStringLiteral("ftp-sifre")) {
        FtpLogin l;
        l.server = QStringLiteral("127.0.0.1");
        l.user = QStringLiteral("ftpkullanici");
        l.password = password;
        l.port = port;
        l.connectTimeout = 3;
        l.stallTimeout = 2;
        return l;
    }
    TempDir serverRoot, local;
};

} // namespace

TEST_F(FtpClient, FilesGoBothWaysWholeAndByteForByte) {
    FtpServer server(serverRoot.path());
    const FtpLogin l = login(server.port());
    EXPECT_TRUE(ftp::connect(l).ok());

    const QByteArray bytes = binaryBytes(300000);
    writeFile(local.file("A1.zip"), bytes);
    writeFile(serverRoot.file("A1.zip"), "an earlier copy");
    const FtpResult put = ftp::put(l, local.file("A1.zip"), "A1.zip");
    ASSERT_TRUE(put.ok()) << put.error.toStdString();
    EXPECT_EQ(readFile(serverRoot.file("A1.zip")), bytes);
    EXPECT_EQ(QDir(serverRoot.path()).entryList(QDir::Files), QStringList({"A1.zip"})) << "no temporary name left";

    QStringList names;
    ASSERT_TRUE(ftp::list(l, &names).ok());
    EXPECT_EQ(names, QStringList({"A1.zip"}));

    // Active mode, replacing the local file, through a temporary name.
    writeFile(local.file("geri.zip"), "old");
    const FtpResult get = ftp::get(l, "A1.zip", local.file("geri.zip"));
    ASSERT_TRUE(get.ok()) << get.error.toStdString();
    EXPECT_EQ(readFile(local.file("geri.zip")), bytes);

    // Not there: nothing changes locally.
    const FtpResult missing = ftp::get(l, "yok.zip", local.file("geri.zip"));
    EXPECT_EQ(missing.kind, FtpResult::Kind::Failed);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(readFile(local.file("geri.zip")), bytes);
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList({"A1.zip", "geri.zip"}));

    // A local folder that is not there.
    EXPECT_EQ(ftp::get(l, "A1.zip", local.file("yok/geri.zip")).kind, FtpResult::Kind::Local);
    EXPECT_EQ(ftp::put(l, local.file("yok.zip"), "yok.zip").kind, FtpResult::Kind::Local);
}

TEST_F(FtpClient, DeadSilentOrRefusingServersFailQuicklyWithoutThePassword) {
    FtpServer server(serverRoot.path());
    writeFile(local.file("A1.zip"), "x");
    // Wrong password.
    {
        const FtpLogin l = login(server.port(), "yanlis-sifre-123");
        for (const FtpResult& r : {ftp::connect(l), ftp::put(l, local.file("A1.zip"), "A1.zip"),
                                   ftp::get(l, "A1.zip", local.file("g.zip"))}) {
            EXPECT_EQ(r.kind, FtpResult::Kind::Refused) << r.error.toStdString();
            EXPECT_FALSE(r.error.contains("yanlis-sifre-123"));
        }
    }
    // Stopped, then started again on the same port.
    server.stop();
    EXPECT_EQ(ftp::connect(login(server.port())).kind, FtpResult::Kind::Refused);
    EXPECT_FALSE(ftp::put(login(server.port()), local.file("A1.zip"), "A1.zip").ok());
    server.start();
    EXPECT_TRUE(ftp::put(login(server.port()), local.file("A1.zip"), "A1.zip").ok());

    // A server that accepts the connection and then says nothing.
    SilentServer silent;
    ASSERT_NE(silent.port, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ftp::connect(login(silent.port)).kind, FtpResult::Kind::Refused);
    EXPECT_FALSE(ftp::put(login(silent.port), local.file("A1.zip"), "A1.zip").ok());
    EXPECT_LT(clock.elapsed(), 15000) << "two calls, each bounded by the stall timeout of 2 s";
}

TEST_F(FtpClient, AServerKilledMidTransferLeavesNoPartialFileUnderTheRealName) {
    // Throttled, so the kill falls inside the transfer whatever the machine's speed.
    FtpServer server(serverRoot.path());
    server.stop();
    server.setRate(256 * 1024);
    server.start();
    const QByteArray bytes = binaryBytes(2 << 20);
    writeFile(local.file("big.zip"), bytes);
    writeFile(serverRoot.file("big.zip"), "the copy sent before");

    // Killed once the server has stored part of it under the temporary name.
    const pid_t pid = pid_t(server.pid());
    ASSERT_GT(pid, 0);
    const QString part = serverRoot.file("big.zip.part");
    std::thread killer([pid, part] {
        for (int i = 0; i < 1000 && QFileInfo(part).size() < (256 << 10); ++i)
            QThread::msleep(5);
        ::kill(pid, SIGKILL);
    });
    const FtpResult put = ftp::put(login(server.port()), local.file("big.zip"), "big.zip");
    killer.join();
    server.stop();
    EXPECT_FALSE(put.ok());
    EXPECT_GT(QFileInfo(part).size(), 0);
    EXPECT_LT(QFileInfo(part).size(), bytes.size()) << "the kill fell inside the transfer";
    EXPECT_EQ(readFile(serverRoot.file("big.zip")), QByteArray("the copy sent before"));
    EXPECT_EQ(readFile(local.file("big.zip")), bytes);

    // The next try, with the server back, replaces the partial file and the earlier copy.
    server.setRate(0);
    server.start();
    ASSERT_TRUE(ftp::put(login(server.port()), local.file("big.zip"), "big.zip").ok());
    EXPECT_EQ(readFile(serverRoot.file("big.zip")), bytes);
    EXPECT_EQ(QDir(serverRoot.path()).entryList(QDir::Files), QStringList({"big.zip"}));

    // A download cut off leaves the local file as it was and no temporary file beside it.
    server.stop();
    server.setRate(256 * 1024);
    server.start();
    writeFile(local.file("answer.zip"), "the earlier answer");
    QFile::rename(serverRoot.file("big.zip"), serverRoot.file("answer.zip"));
    const pid_t pid2 = pid_t(server.pid());
    ASSERT_GT(pid2, 0);
    std::thread killer2([pid2] {
        QThread::msleep(1000);
        ::kill(pid2, SIGKILL);
    });
    QElapsedTimer clock;
    clock.start();
    const FtpResult get = ftp::get(login(server.port()), "answer.zip", local.file("answer.zip"));
    killer2.join();
    server.stop();
    EXPECT_FALSE(get.ok());
    EXPECT_FALSE(get.missing);
    EXPECT_GE(clock.elapsed(), 900) << "the kill fell inside the transfer (8 s at this rate)";
    EXPECT_EQ(readFile(local.file("answer.zip")), QByteArray("the earlier answer"));
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"answer.zip", "big.zip"}));
}

TEST_F(FtpClient, ATricklingOrDawdlingServerEndsByTheRuleThatEndedIt) {
    const QString slow = "en düşük hız kuralı: son 2 saniyede saniyede 1024 bayttan az aktarıldı";
    // 50 bytes a second kept a "below 1 byte a second" rule quiet for an hour, both ways. The
    // upload is larger than the kernel's buffers can swallow.
    writeFile(serverRoot.file("answer.zip"), binaryBytes(200 * 1024));
    writeFile(local.file("up.zip"), binaryBytes(8 << 20));
    FtpServer server(serverRoot.path());
    server.stop();
    server.setTrickle(50, 40);
    server.start();
    FtpLogin l = login(server.port());
    l.minRate = 1024;
    QElapsedTimer clock;
    clock.start();
    const FtpResult get = ftp::get(l, "answer.zip", local.file("answer.zip"));
    EXPECT_EQ(get.error, slow);
    EXPECT_FALSE(QFileInfo::exists(local.file("answer.zip")));
    const FtpResult put = ftp::put(l, local.file("up.zip"), "up.zip");
    EXPECT_EQ(put.error, slow);
    EXPECT_FALSE(QFileInfo::exists(serverRoot.file("up.zip")));
    EXPECT_LT(clock.elapsed(), 15000) << "both ended long before the server's own end";

    // Answers that each come just before the answer timeout kept a download alive for ever.
    server.stop();
    server.setTrickle(0, 40, 1500);
    server.start();
    l.port = server.port();
    clock.restart();
    const FtpResult dawdled = ftp::get(l, "answer.zip", local.file("answer.zip"));
    EXPECT_TRUE(dawdled.error.startsWith("toplam süre sınırı: aktarım ")) << dawdled.error.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_FALSE(QFileInfo::exists(local.file("answer.zip")));
}

TEST_F(FtpClient, ASteadySlowUploadAboveTheMinimumRateIsNeverCutOff) {
    // 400 kB at a steady 20 kB/s, twenty times the minimum rate: the kernel's buffers swallow the
    // file long before the server has drained it, and the final answer comes only then.
    const QByteArray bytes = binaryBytes(400 * 1000);
    writeFile(local.file("slow.zip"), bytes);
    FtpServer server(serverRoot.path());
    server.stop();
    server.setTrickle(20 * 1000, 90);
    server.start();
    FtpLogin l = login(server.port());
    l.stallTimeout = 10;
    l.minRate = 1024;
    QElapsedTimer clock;
    clock.start();
    const FtpResult put = ftp::put(l, local.file("slow.zip"), "slow.zip");
    EXPECT_TRUE(put.ok()) << put.error.toStdString();
    EXPECT_GT(clock.elapsed(), 15000) << "the server took it at its own pace";
    EXPECT_EQ(readFile(serverRoot.file("slow.zip")), bytes);
}

TEST_F(FtpClient, ADownloadFailureNamesItsOwnCause) {
    writeFile(serverRoot.file("answer.zip"), binaryBytes(1 << 20));
    {
        // The local folder is full: the system's reason, not a note of the library's.
        SmallDisk disk(local.path() + "/kucuk", "64k");
        if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
        FtpServer server(serverRoot.path());
        const FtpResult r = ftp::get(login(server.port()), "answer.zip", disk.dir + "/answer.zip");
        EXPECT_EQ(r.kind, FtpResult::Kind::Local);
        EXPECT_EQ(r.error, "No space left on device");
        EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // The server killed mid-transfer: the connection's reason.
    FtpServer server(serverRoot.path());
    server.stop();
    server.setRate(256 * 1024);
    server.start();
    const pid_t pid = pid_t(server.pid());
    std::thread killer([pid] {
        QThread::msleep(1000);
        ::kill(pid, SIGKILL);
    });
    const FtpResult r = ftp::get(login(server.port()), "answer.zip", local.file("answer.zip"));
    killer.join();
    EXPECT_EQ(r.kind, FtpResult::Kind::Failed);
    EXPECT_FALSE(r.error.contains("inet_ntop")) << r.error.toStdString();
    EXPECT_TRUE(r.error.startsWith("Transferred a partial file") || r.error.startsWith("Failure when receiving data"))
        << r.error.toStdString();
    // Missing on the server: the server's own answer.
    server.stop();
    server.setRate(0);
    server.start();
    const FtpResult missing = ftp::get(login(server.port()), "yok.zip", local.file("yok.zip"));
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.error.contains("550")) << missing.error.toStdString();
}
