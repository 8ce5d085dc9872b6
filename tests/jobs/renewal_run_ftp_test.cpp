// --run exyenile and --run exeyenileme as the program runs them, on the station with a real
// FTP update server; and a renewal killed in the middle of a download.
#include "config/installsettings.h"
#include "config/profilewriter.h"
#include "jobs/renewal/staging.h"
#include "platform/owneronly.h"
#include "platform/paths.h"
#include "platform/servicecode.h"
#include "platform/signature.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

// Runs the exyenile and exeyenileme jobs as real processes against a private copy of the station
// and an FTP server started for the test. Each test builds a RenewalStation, places files on the
// server or straight in the staging folder, starts the program and judges it by exit status,
// standard error and the files on disk. The first two tests wait for whole runs; the last two kill
// the process at a moment recognised by a temporary file, then run the job again to show that it
// recovers.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {
struct RenewalStation {
    // The server has to be running before the ini is written, because its port, user and password
    // go into the [update] section. The public half of a fresh key pair goes into [renewal];
    // offer() signs with the other half, so only files signed by this fixture can pass.
    RenewalStation() : server(remote.path()) {
        copyStationRoot(Station::shared().dir(), root.path());
        keys = signature::newKeyPair();
        const QString ini = root.file("TervanVizedar/ruradiz.ini");
        for (const auto& [section, entry, value] :
             std::initializer_list<std::tuple<const char*, const char*, QByteArray>>{
                 {"update", "host", "127.0.0.1"},
                 {"update", "port", QByteArray::number(server.port())},
                 {"update", "user", server.user().toUtf8()},
                 {"update", "password", server.password().toUtf8()},
                 {"renewal", "public_key", keys.first.toHex()}})
            EXPECT_TRUE(writeProfileValue(ini, section, entry, value, makeOwnerOnly).has_value());
        // A real PE file, whereas the TERVANSYS.exe written next is just a few bytes to compare
        // with later.
        writeFile(root.file("TervanSQL/TERVAN.exe"), readFile(RURADIZ_PE_FIXTURES "/tervan64.exe"));
        writeFile(root.file("TervanSQL/TERVANSYS.exe"), "MZ kurulu");
        // After the station, whose ODBC settings the program needs.
        env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY"); // the main product is not running
    }

    // The signature covers the offered name as well as the bytes and lies beside the file as
    // name.sig. With sign false no .sig is written, which is how a test offers a file that must be
    // refused. The bytes come back so that a test can compare them with what was installed.
    QByteArray offer(const QString& name, const QByteArray& bytes, bool sign = true) {
        writeFile(remote.file("Tervan/TERVAN/" + name), bytes);
        if (sign) writeFile(remote.file("Tervan/TERVAN/" + name + ".sig"), signature::sign(keys.second, name, bytes));
        return bytes;
    }

    // Returns when the program has ended, so the tests that kill it start their own QProcess with
    // the same env instead. The input is what the program reads as the typed service code; by
    // default it is empty.
    ProgramRun run(const char* job, const QByteArray& input = {}) {
        return runProgram({"--root", root.path(), "--run", job}, 120000, env, input);
    }

    // The declaration order matters: server is constructed from remote's path, so remote must come
    // first, and it is then also destroyed after the server.
    TempDir root, remote;
    FtpServer server;
    std::pair<QByteArray, QByteArray> keys;
    QProcessEnvironment env;
};
} // namespace

TEST(RenewalRun, ExitStatusTellsARefusedFileAndSecretsStayOutOfTheOutput) {
    RenewalStation s;
    const QByteArray tervan = s.offer("TERVAN_124.ex", "MZ yeni ana program");
    s.offer("TERVANSYS_124.ex", "MZ imzasız", false);
    ProgramRun r = s.run("exyenile");
    // One refused file is enough for status 3, even though TERVAN, offered in the same run, is
    // installed.
    EXPECT_EQ(r.exitCode, 3) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("Dikkat.!: C:\\TervanSQL\\Database\\TERVANSYS.exe doğrulanamadı")) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("Dikkat.!: TERVAN versiyon yenilemesi yapılmıştır..!")) << qPrintable(r.err);
    EXPECT_FALSE((r.out + r.err).contains(s.server.password()));
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe")), tervan);
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVANSYS.exe")), "MZ kurulu");

    // The installed program is no PE any more, so put one of build 124 back and offer the same build.
    writeFile(s.root.file("TervanSQL/TERVAN.exe"), readFile(RURADIZ_PE_FIXTURES "/tervan64.exe"));
    // Clears both earlier offers, including the unsigned TERVANSYS, which would otherwise bring
    // status 3 again.
    QDir(s.remote.file("Tervan")).removeRecursively();
    s.offer("TERVAN_123.ex", "MZ aynı");
    r = s.run("exyenile");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains("güncel")) << "left out as for a non-zero _mesajgoster";

    r = s.run("exeyenileme");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains("Dikkat.!"));

    // Comes last because the server is not started again: status 3 now stems from the failed
    // connection, not from a refused file.
    s.server.stop();
    r = s.run("exyenile");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("Uyarı: Ftp sunucusuna bağlantı kurulamıyor..!"));
}

TEST(RenewalRun, ASetServiceCodeGuardsTheRenewalButNotTheInstallationOfSignedFiles) {
    RenewalStation s;
    const QString ini = s.root.file("TervanVizedar/ruradiz.ini");
    // Only the hash is stored. The test stops here if that fails, since without a set code the
    // refusals below would mean nothing.
    ASSERT_TRUE(InstallSettings::storeServiceCodeHash(ini, servicecode::hash("Kod 4711"), makeOwnerOnly).has_value());
    const QByteArray tervan = s.offer("TERVAN_124.ex", "MZ yeni ana program");
    const QByteArray installed = readFile(s.root.file("TervanSQL/TERVAN.exe"));
    const QString staged = staging::file(Paths(s.root.path()), "TERVAN.exe");

    // No input, an empty line, a code one digit short and one a digit too long: a match on the
    // beginning alone must not pass.
    for (const QByteArray& typed : {QByteArray(), QByteArray("\n"), QByteArray("Kod 471\n"), QByteArray("Kod 47111")}) {
        const ProgramRun r = s.run("exyenile", typed);
        EXPECT_EQ(r.exitCode, 2) << typed.constData() << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains("Servis kodu yanlış")) << qPrintable(r.err);
        EXPECT_FALSE(r.err.contains("Uzak sunucudan")) << "nothing was asked of the server";
        EXPECT_FALSE(QFile::exists(staged));
        EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe")), installed);
    }

    // Spaces around the code and the CRLF ending do not count.
    ProgramRun r = s.run("exyenile", "  Kod 4711 \r\n");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe")), tervan);

    // The timer's step asks nothing: it installs only what carries a valid signature.
    const QByteArray sys = "MZ yeni sistem";
    const QString stagedSys = staging::file(Paths(s.root.path()), "TERVANSYS.exe");
    writeFile(stagedSys, sys);
    // Signed under the offered name TERVANSYS_124.ex, not the staged name TERVANSYS.exe, so that
    // name has to be stored with the signature for the check to succeed.
    ASSERT_TRUE(staging::writeSignature(stagedSys, signature::sign(s.keys.second, "TERVANSYS_124.ex", sys),
                                        "TERVANSYS_124.ex"));
    r = s.run("exeyenileme");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVANSYS.exe")), sys);
}

TEST(RenewalRun, KilledMidDownloadLeavesNoHalfFileStagedOrInstalled) {
    RenewalStation s;
    const QByteArray installed = readFile(s.root.file("TervanSQL/TERVAN.exe"));
    // 100 MiB and two bytes, large enough for the download to be caught under way.
    const QByteArray big = "MZ" + QByteArray(100 * 1024 * 1024, 'b');
    s.offer("TERVAN_124.ex", big);
    QProcess p;
    p.setProcessEnvironment(s.env);
    p.start(RURADIZ_EXE, {"--root", s.root.path(), "--run", "exyenile"});
    ASSERT_TRUE(p.waitForStarted());
    // Until the download has begun: a temporary file appears in the staging folder.
    const QString stage = s.root.file("TervanSQL/Database");
    bool begun = false;
    // Waits at least 15 seconds (3000 steps of 5 ms) before giving up.
    for (int i = 0; i < 3000 && !begun; ++i) {
        begun = QFile::exists(stage + "/TERVAN.exe.part");
        if (!begun) QThread::msleep(5);
    }
    // Killed before the check on begun, so that a failure leaves no process running.
    p.kill();
    EXPECT_TRUE(begun);
    p.waitForFinished();
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe")), installed);
    // Either nothing was staged or all of it was.
    if (QFile::exists(stage + "/TERVAN.exe")) {
        // The kill can land just after the download completed; then the full 104,857,602 bytes
        // must be there.
        EXPECT_EQ(QFileInfo(stage + "/TERVAN.exe").size(), big.size());
    }

    // The next renewal finishes the work and leaves no part behind.
    const ProgramRun r = s.run("exyenile");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_EQ(QFileInfo(s.root.file("TervanSQL/TERVAN.exe")).size(), big.size());
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe.eski")), installed);
    // Hidden files are listed too, so a leftover .part, signature or staged program would show up
    // beside the station's own tervansys.mdf.
    EXPECT_EQ(QDir(stage).entryList(QDir::Files | QDir::Hidden), QStringList{"tervansys.mdf"});
}

TEST(RenewalRun, KilledMidInstallationLeavesTheInstalledProgramWholeAndTheNextRunFinishes) {
    RenewalStation s;
    const QByteArray installed = readFile(s.root.file("TervanSQL/TERVAN.exe"));
    const QByteArray big = "MZ" + QByteArray(200 * 1024 * 1024, 'k');
    const QString staged = staging::file(Paths(s.root.path()), "TERVAN.exe");
    // Staged directly, without a download, so the kill can only hit the installation.
    writeFile(staged, big);
    ASSERT_TRUE(staging::writeSignature(staged, signature::sign(s.keys.second, "TERVAN_124.ex", big), "TERVAN_124.ex"));
    const QDir programs(s.root.file("TervanSQL"));
    // The installer's working copy has a name starting with a dot, so it is listed only with
    // QDir::Hidden.
    auto copies = [&] { return programs.entryList({".TERVAN.exe.*"}, QDir::Files | QDir::Hidden); };

    QProcess p;
    p.setProcessEnvironment(s.env);
    p.start(RURADIZ_EXE, {"--root", s.root.path(), "--run", "exeyenileme"});
    ASSERT_TRUE(p.waitForStarted());
    bool copying = false;
    // Polls every half millisecond, finer than for the download, as a local copy is soon over. The
    // loop also ends when the program does, instead of waiting out its steps.
    for (int i = 0; i < 60000 && !copying && p.state() == QProcess::Running; ++i) {
        copying = !copies().isEmpty();
        if (!copying) QThread::usleep(500);
    }
    p.kill();
    p.waitForFinished();
    // Without a copy seen, the checks below would pass or fail for the wrong reason.
    ASSERT_TRUE(copying) << "the installation ended before it could be killed";
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe")), installed);
    EXPECT_EQ(QFileInfo(staged).size(), big.size()) << "the staged program waits";

    const ProgramRun r = s.run("exeyenileme");
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains("Dikkat.!: TERVAN versiyon yenilemesi yapılmıştır..!")) << qPrintable(r.err);
    EXPECT_EQ(QFileInfo(s.root.file("TervanSQL/TERVAN.exe")).size(), big.size());
    // The replaced program is kept as .eski, and it must be the one from before the kill, not a
    // partial copy.
    EXPECT_EQ(readFile(s.root.file("TervanSQL/TERVAN.exe.eski")), installed);
    EXPECT_EQ(copies(), QStringList()) << "the killed run's copy is gone";
    EXPECT_FALSE(QFile::exists(staged));
}
