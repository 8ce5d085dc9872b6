// The tests' FTP server itself: a login, a listing, and a restart on the same port.
#include "tests/support/ftpserver.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Fetches through the curl program, so the server is checked without FtpKit. The exit code is not
// looked at: with -s a failed transfer simply gives an empty string, which is how the test sees a
// stopped server.
QString curl(const FtpServer& s, const QString& path, const QStringList& extra = {}) {
    QProcess p;
    p.start(QStringLiteral("curl"),
            QStringList{QStringLiteral("-s"), QStringLiteral("--user"), s.user() + QLatin1Char(':') + s.password(),
                        QStringLiteral("ftp://127.0.0.1:%1%2").arg(s.port()).arg(path)} +
                extra);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

TEST(FtpServer, ServesItsFolderWithBackslashPathsAndRestarts) {
    TempDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Guncel/Tervan"));
    QFile f(dir.file(QStringLiteral("Guncel/Tervan/a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("merhaba");
    // Closed first so that the bytes are on disk, not in QFile's buffer, when the server reads
    // them.
    f.close();

    FtpServer server(dir.path());
    EXPECT_EQ(curl(server, QStringLiteral("/Guncel/Tervan/a.txt")), QStringLiteral("merhaba"));
    // "%5C" is an encoded backslash; the server must take it as a folder separator.
    EXPECT_EQ(curl(server, QStringLiteral("/Guncel%5CTervan%5Ca.txt")), QStringLiteral("merhaba"));

    // Kept from before the stop, to prove that the restart did not move to another port.
    const quint16 port = server.port();
    server.stop();
    EXPECT_EQ(curl(server, QStringLiteral("/Guncel/Tervan/a.txt")), QString());
    server.start();
    EXPECT_EQ(server.port(), port);
    EXPECT_EQ(curl(server, QStringLiteral("/Guncel/Tervan/a.txt")), QStringLiteral("merhaba"));
}
