// The copy of the verified archives off the machine: to a real FTPS server and to a folder, a
// server killed mid-copy, hostile names, the retirement of old copies and the record of copies owed.
#include "jobs/backup/offsite.h"
#include "jobs/backup/offsitedestination.h"
#include "jobs/backup/offsiteledger.h"
#include "jobs/jobcontext.h"
#include "platform/paths.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/qtprint.h"
#include "tests/support/readonlydir.h"
#include "tests/support/smalldisk.h"
#include "tests/support/station.h"
#include "tests/support/testcerts.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace {

QByteArray archiveBytes(int size) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((unsigned(i) * 2654435761u) >> 24);
    return b;
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

class Offsite : public ::testing::Test {
protected:
    Offsite() {
        QDir().mkpath(root.file("TervanVizedar"));
        QDir().mkpath(root.file("YEDEK"));
        install.ftpConnectTimeout = 3;
        install.ftpStallTimeout = 3;
    }

    JobContext& context() {
        c = std::make_unique<JobContext>(Paths(root.path()), install, prompter, clock, std::make_shared<ActivityLog>());
        return *c;
    }

    // A verified archive of `database` for `day` in the backup folder, noted as owed.
    QString owe(const QString& database, const QDate& day, const QByteArray& bytes) {
        QString path = root.file("YEDEK/") + database +
                       QStringLiteral("_%1_%2_%3.zip").arg(day.year()).arg(day.month()).arg(day.day());
        writeFile(path, bytes);
        const Result<> owed = oweOffsite(context(), database, path);
        EXPECT_TRUE(owed) << (owed ? "" : owed.error().text.toStdString());
        return path;
    }

    void useFtps(const FtpServer& server, const TestCerts& certs) {
        install.offsite.target = QStringLiteral("ftp://127.0.0.1:%1/yedek/").arg(server.port());
        install.offsite.user = server.user();
        install.offsite.password = server.password();
        install.offsite.tls = true;
        install.offsite.caFile = certs.caFile;
    }

    std::vector<OffsiteEntry> entries() {
        const auto e = OffsiteLedger(OffsiteLedger::fileOf(Paths(root.path()))).entries();
        EXPECT_TRUE(e);
        return e.value_or(std::vector<OffsiteEntry>{});
    }

    QStringList linesWith(const QString& part) {
        QStringList out;
        for (const QString& l : c->lines())
            if (l.contains(part)) out << l;
        return out;
    }

    TempDir root, away, serverRoot, certDir;
    RecordingPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 3, 7), QTime(23, 0))};
    InstallSettings install;
    std::unique_ptr<JobContext> c;
};

TEST_F(Offsite, EachOwedArchiveArrivesWholeUnderItsOwnNameInAFolderAndOnAnFtpsServer) {
    const TestCerts certs = makeTestCerts(certDir.path());
    QDir().mkpath(serverRoot.file("yedek"));
    // TLS demanded by the server: a plain login would be refused.
    FtpServer server(serverRoot.path());
    server.stop();
    server.setTls(certs.certFile, certs.keyFile, true);
    server.start();

    // Several of the folder copy's 4 MiB pieces, the last one short.
    const QByteArray big = archiveBytes((9 << 20) + 12345), small = archiveBytes(1000);
    const QDate day(2026, 3, 7);
    for (const bool ftps : {false, true}) {
        SCOPED_TRACE(ftps ? "ftps" : "folder");
        QString dir = away.path();
        if (ftps) {
            useFtps(server, certs);
            dir = serverRoot.file("yedek");
        } else {
            install.offsite.target = away.path() + '/';
        }
        owe("ABC_2026", day, big);
        owe("XYZ_2026", day, small);
        ASSERT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
        EXPECT_EQ(filesIn(dir), QStringList({"ABC_2026_2026_3_7.zip", "XYZ_2026_2026_3_7.zip"}));
        EXPECT_EQ(readFile(dir + "/ABC_2026_2026_3_7.zip"), big);
        EXPECT_EQ(readFile(dir + "/XYZ_2026_2026_3_7.zip"), small);
        EXPECT_EQ(linesWith("dış kopyası alındı").size(), 2) << c->lines().join('\n').toStdString();
        for (const OffsiteEntry& e : entries())
            EXPECT_FALSE(e.owed()) << e.name.toStdString();
        EXPECT_FALSE(c->lines().join('\n').contains(server.password()));

        // Nothing is owed now: the next pass sends nothing and says nothing.
        ASSERT_TRUE(copyOffsite(context()));
        EXPECT_TRUE(c->lines().isEmpty());
        const auto standing = offsiteStandings(context());
        ASSERT_TRUE(standing);
        ASSERT_EQ(standing->size(), 2u);
        EXPECT_FALSE(offsiteStandingOf(*standing, "ABC_2026").atRisk(day, 2));
        EXPECT_TRUE(offsiteStandingOf(*standing, "ABC_2026").atRisk(day.addDays(3), 2)) << "too old by then";
        EXPECT_TRUE(offsiteStandingOf(*standing, "NEW_2026").atRisk(day, 2)) << "never copied";
    }
}

TEST_F(Offsite, TheServersCertificateIsVerifiedAndTlsOneDemandsIt) {
    const TestCerts certs = makeTestCerts(certDir.path());
    QDir().mkpath(serverRoot.file("yedek"));
    FtpServer server(serverRoot.path());
    server.stop();
    server.setTls(certs.certFile, certs.keyFile, false);
    server.start();
    useFtps(server, certs);
    owe("ABC_2026", QDate(2026, 3, 7), archiveBytes(5000));

    struct Case {
        const char* what;
        bool tls;
        QString caFile;
        bool offered;
        const char* says;
    };
    const Case cases[] = {
        {"a certificate of another authority", true, certs.otherCaFile, true, "sertifikası doğrulanamadı"},
        {"the system's store, which does not know the test authority", false, QString(), true, "sertifikası"},
        {"tls=1 and a server without TLS", true, certs.caFile, false, "TLS (FTPS) sunmuyor"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        server.stop();
        if (k.offered)
            server.setTls(certs.certFile, certs.keyFile, false);
        else
            server.setPlain();
        server.start();
        useFtps(server, certs);
        install.offsite.tls = k.tls;
        install.offsite.caFile = k.caFile;
        EXPECT_FALSE(copyOffsite(context()));
        EXPECT_EQ(linesWith(k.says).size(), 1u) << c->lines().join('\n').toStdString();
        EXPECT_FALSE(c->lines().join('\n').contains(server.password()));
        EXPECT_TRUE(filesIn(serverRoot.file("yedek")).isEmpty());
        ASSERT_EQ(entries().size(), 1u);
        EXPECT_TRUE(entries()[0].owed());
        EXPECT_FALSE(entries()[0].error.isEmpty());
    }

    // The right authority, TLS offered and taken: the copy that was owed goes.
    server.stop();
    server.setTls(certs.certFile, certs.keyFile, false);
    server.start();
    useFtps(server, certs);
    install.offsite.tls = false;
    EXPECT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
    EXPECT_EQ(readFile(serverRoot.file("yedek/ABC_2026_2026_3_7.zip")), archiveBytes(5000));
}

TEST_F(Offsite, AServerKilledMidCopyLeavesNoFileUnderTheFinalNameAndTheNextRunCopiesIt) {
    const TestCerts certs = makeTestCerts(certDir.path());
    QDir().mkpath(serverRoot.file("yedek"));
    FtpServer server(serverRoot.path());
    server.stop();
    server.setTls(certs.certFile, certs.keyFile, true);
    server.setRate(256 * 1024);
    server.start();
    useFtps(server, certs);
    const QByteArray bytes = archiveBytes(2 << 20);
    owe("ABC_2026", QDate(2026, 3, 7), bytes);

    const pid_t pid = pid_t(server.pid());
    const QString part = serverRoot.file("yedek/.ruradiz-offsite-ABC_2026_2026_3_7.zip");
    std::thread killer([pid, part] {
        for (int i = 0; i < 2000 && QFileInfo(part).size() < (256 << 10); ++i)
            QThread::msleep(5);
        ::kill(pid, SIGKILL);
    });
    EXPECT_FALSE(copyOffsite(context()));
    killer.join();
    server.stop();
    EXPECT_GT(QFileInfo(part).size(), 0) << "the kill fell inside the transfer";
    EXPECT_LT(QFileInfo(part).size(), bytes.size());
    EXPECT_FALSE(QFileInfo::exists(serverRoot.file("yedek/ABC_2026_2026_3_7.zip")));
    EXPECT_EQ(linesWith("ABC_2026 yedeğinin dış kopyası alınamadı").size(), 1u) << c->lines().join('\n').toStdString();
    const auto standing = offsiteStandings(context());
    ASSERT_TRUE(standing);
    EXPECT_TRUE(offsiteStandingOf(*standing, "ABC_2026").failing());

    // The next run, with the server back on the same port, sends it whole.
    server.setRate(0);
    server.start();
    clock.advance(3600);
    EXPECT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
    EXPECT_EQ(readFile(serverRoot.file("yedek/ABC_2026_2026_3_7.zip")), bytes);
    EXPECT_EQ(filesIn(serverRoot.file("yedek")), QStringList({"ABC_2026_2026_3_7.zip"}));
    const auto after = offsiteStandings(context());
    ASSERT_TRUE(after);
    EXPECT_FALSE(offsiteStandingOf(*after, "ABC_2026").failing());
}

TEST_F(Offsite, AFolderThatIsAwayOrHostileLosesNothingAndIsTriedAgain) {
    const QByteArray bytes = archiveBytes(70000);
    install.offsite.target = away.file("nas") + '/';
    owe("ABC_2026", QDate(2026, 3, 7), bytes);

    // The share is not there.
    EXPECT_FALSE(copyOffsite(context()));
    EXPECT_EQ(linesWith("Dış kopya yapılamadı").size(), 1u) << c->lines().join('\n').toStdString();

    // Read-only.
    QDir().mkpath(away.file("nas"));
    {
        ReadOnlyDir locked(away.file("nas"));
        EXPECT_FALSE(copyOffsite(context()));
        EXPECT_EQ(linesWith("alınamadı").size(), 1u) << c->lines().join('\n').toStdString();
    }
    EXPECT_TRUE(filesIn(away.file("nas")).isEmpty()) << "no temporary file left";

    // The final name is a link to a file elsewhere: neither is touched.
    writeFile(away.file("elsewhere"), "not a backup");
    ASSERT_TRUE(QFile::link(away.file("elsewhere"), away.file("nas/ABC_2026_2026_3_7.zip")));
    EXPECT_FALSE(copyOffsite(context()));
    EXPECT_EQ(linesWith("bir dosya değil").size(), 1u) << c->lines().join('\n').toStdString();
    EXPECT_EQ(readFile(away.file("elsewhere")), QByteArray("not a backup"));
    EXPECT_TRUE(QFileInfo(away.file("nas/ABC_2026_2026_3_7.zip")).isSymLink());

    QFile::remove(away.file("nas/ABC_2026_2026_3_7.zip"));
    EXPECT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
    EXPECT_EQ(readFile(away.file("nas/ABC_2026_2026_3_7.zip")), bytes);
    EXPECT_EQ(filesIn(away.file("nas")), QStringList({"ABC_2026_2026_3_7.zip"}));
}

// The program killed in the middle of a folder copy, and a destination that fills up: nothing under
// the final name, and the next run copies it whole.
TEST_F(Offsite, AFolderCopyKilledOrOnAFullDiskLeavesNoFileUnderTheFinalNameAndTheNextRunCopiesIt) {
    const QString final = away.file("ABC_2026_2026_3_7.zip");
    install.offsite.target = away.path() + '/';
    const QByteArray bytes = archiveBytes(192 << 20);
    owe("ABC_2026", QDate(2026, 3, 7), bytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        copyOffsite(context());
        _exit(0);
    }
    const auto partial = [&] {
        for (const QString& name : filesIn(away.path()))
            if (name.startsWith(".ruradiz-offsite-") && QFileInfo(away.file(name)).size() > 0) return true;
        return false;
    };
    for (int i = 0; i < 20000 && !partial(); ++i)
        QThread::usleep(200);
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before the kill";
    EXPECT_FALSE(QFileInfo::exists(final));
    EXPECT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
    EXPECT_EQ(readFile(final), bytes);
    EXPECT_EQ(filesIn(away.path()), QStringList{"ABC_2026_2026_3_7.zip"}) << "the dead copy's temporary is gone";

    // A share with room for less than the archive.
    SmallDisk disk(away.file("small"), "2m");
    ASSERT_TRUE(disk.mounted) << "needs root to mount a small disk";
    install.offsite.target = disk.dir + '/';
    const QByteArray more = archiveBytes(3 << 20);
    owe("XYZ_2026", QDate(2026, 3, 7), more);
    EXPECT_FALSE(copyOffsite(context()));
    EXPECT_EQ(linesWith("XYZ_2026 yedeğinin dış kopyası alınamadı").size(), 1u) << c->lines().join('\n').toStdString();
    EXPECT_TRUE(filesIn(disk.dir).isEmpty()) << filesIn(disk.dir).join(' ').toStdString();
    ASSERT_TRUE(disk.resize("8m"));
    EXPECT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
    EXPECT_EQ(readFile(disk.dir + "/XYZ_2026_2026_3_7.zip"), more);
}

TEST_F(Offsite, OnlyItsOwnCopiesOlderThanKeepDaysAreRetiredTheNewestKeptAlways) {
    install.offsite.target = away.path() + '/';
    install.offsite.keepDays = 2;
    install.offsite.keepMin = 1;
    // Neighbours the program did not copy, or that are no plain file of a copy's name.
    const QStringList planted{"ABC_2026_2026_2_1.zip", "DEF_2026_2026_3_1.zip", "ABC_2026_2026_3_1.zip.eski",
                              "notlar.txt"};
    for (const QString& name : planted)
        writeFile(away.file(name), "foreign");
    QDir().mkpath(away.file("ABC_2026_2026_2_2.zip"));
    writeFile(away.file("target"), "linked");
    ASSERT_TRUE(QFile::link(away.file("target"), away.file("ABC_2026_2026_2_3.zip")));

    // Five days of backups of ABC; OLD was copied once, on the first day, and never again.
    for (int d = 1; d <= 5; ++d) {
        const QDate day(2026, 3, d);
        clock.set(QDateTime(day, QTime(23, 0)));
        owe("ABC_2026", day, archiveBytes(100 + d));
        if (d == 1) owe("OLD_2026", day, archiveBytes(50));
        ASSERT_TRUE(copyOffsite(context())) << c->lines().join('\n').toStdString();
    }
    QStringList expected = planted;
    expected << "ABC_2026_2026_2_3.zip"
             << "ABC_2026_2026_3_4.zip"
             << "ABC_2026_2026_3_5.zip"
             << "OLD_2026_2026_3_1.zip"
             << "target";
    expected.sort();
    EXPECT_EQ(filesIn(away.path()), expected);
    EXPECT_TRUE(QFileInfo(away.file("ABC_2026_2026_2_2.zip")).isDir());
    for (const QString& name : planted)
        EXPECT_EQ(readFile(away.file(name)), QByteArray("foreign")) << name.toStdString();
    EXPECT_EQ(readFile(away.file("target")), QByteArray("linked"));
    for (const OffsiteEntry& e : entries())
        EXPECT_EQ(e.retired, e.database == "ABC_2026" && e.name < "ABC_2026_2026_3_4.zip") << e.name.toStdString();
}

TEST_F(Offsite, ABrokenRecordIsLeftAsItIsAndSaidSo) {
    install.offsite.target = away.path() + '/';
    const QString file = OffsiteLedger::fileOf(Paths(root.path()));
    writeFile(file, "{ yarım");
    EXPECT_FALSE(copyOffsite(context()));
    EXPECT_EQ(linesWith("bozuk").size(), 1u) << c->lines().join('\n').toStdString();
    EXPECT_FALSE(oweOffsite(context(), "ABC_2026", root.file("YEDEK/ABC_2026_2026_3_7.zip")));
    EXPECT_EQ(readFile(file), QByteArray("{ yarım"));
}

TEST_F(Offsite, TargetsThatNameNoUsableDestinationAreRefusedWithTheirReason) {
    install.offsite.user = "kullanici";
    struct Case {
        QString target;
        const char* says; // empty: usable
    };
    const Case cases[] = {
        {"ftp://kullanici:sifre@127.0.0.1/yedek/", "user= ve password="},
        {"ftp://127.0.0.1:99999/yedek/", "FTP adresi"},
        {"ftp://127.0.0.1/a/../b/", "'..'"},
        {"ftp://ev sunucusu/yedek/", "FTP adresi"},
        {"http://127.0.0.1/yedek/", "ne bir FTP adresi"},
        {"yedek/klasor", "tam bir klasör"},
        {"ftp://127.0.0.1:2121/yedek/sube%201/", ""},
        {"C:\\Yedek\\Dis\\", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.target.toStdString());
        install.offsite.target = k.target;
        const auto to = offsiteDestination(install, Paths(root.path()));
        if (*k.says) {
            ASSERT_FALSE(to);
            EXPECT_TRUE(to.error().text.contains(QString::fromUtf8(k.says))) << to.error().text.toStdString();
            EXPECT_FALSE(to.error().text.contains("sifre"));
        } else {
            ASSERT_TRUE(to) << to.error().text.toStdString();
        }
    }
    install.offsite.target = "ftp://127.0.0.1:2121/yedek/sube%201/";
    EXPECT_EQ((*offsiteDestination(install, Paths(root.path())))->shown(), "ftp://127.0.0.1:2121/yedek/sube 1/");
    install.offsite.target = "C:\\Yedek\\Dis\\";
    EXPECT_EQ((*offsiteDestination(install, Paths(root.path())))->shown(),
              QDir::toNativeSeparators(Paths(root.path()).fixed("C:\\Yedek\\Dis") + "/"));
}

} // namespace
