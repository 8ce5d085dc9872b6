// The built resident program quit by SIGTERM while its work waits on something slow: a read or a
// write of the recalculation behind a table lock, a deflate of a large backup, an upload to a
// trickling server. The quit cancels what it can and ends well within [ui] quit_wait, and nothing is
// lost: the flag set back, no archive under a final name, no temporaries, the run recorded.
#include "platform/paths.h"
#include "tests/support/backupwrap.h"
#include "tests/support/core_app.h"
#include "tests/support/ftpserver.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <stdexcept>

namespace {
QString sourceFile(const QString& relative) {
    QFile f(QStringLiteral(RURADIZ_SOURCE_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + relative.toStdString());
    return QString::fromUtf8(f.readAll());
}

// The company of this year: the recalculation takes only those.
const QString companyDb = "ABC_" + QString::number(QDate::currentDate().year());

// Past it a quit cuts its work off; the cancels must end it well before.
constexpr int quitWait = 12;
constexpr int cancelledWithinMs = 6000;

class ResidentCancel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        coreApp();
        Station& s = Station::shared();
        s.addCompany(companyDb);
        s.psql(companyDb, sourceFile("tests/jobs/recalc_fixture.sql"));
        wrapBackupProcedure(s);
    }

    void SetUp() override {
        Station& s = Station::shared();
        resetBackupWrap(s);
        folder = s.dir() + "/yedek/";
        exportDir = s.dir() + "/ftpexport/";
        QDir(exportDir).removeRecursively();
        QDir().mkpath(exportDir);
        // No schedule: the work here is handed over or started by the export window.
        s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups; DELETE FROM ftpbilgi; DELETE FROM ftpicerik;"
                            " DELETE FROM ftpparam;"
                            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', " +
                                QString::number(QDate::currentDate().year()) +
                                ", true);"
                                "UPDATE asistan SET yol = '" +
                                folder +
                                "', yedekleme = 0, dguncelle = 0, duzenleme = 0,"
                                " firma = '" +
                                companyDb + "', online = true, kredibakiye = 0");
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
        copyStationRoot(s.dir(), root.path());
        settingsLines("\n[ui]\nquit_wait=" + QString::number(quitWait) + "\n");
        ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
        env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
    }

    void TearDown() override {
        unlock();
        for (QProcess* p : {&resident, &locker}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished();
            }
        }
        QProcess::execute("sh", {"-c", "rm -rf \"$0\"/* \"$0\"/.ruradiz-*", folder});
    }

    void settingsLines(const QString& text) {
        QFile f(Paths(root.path()).installSettingsFile());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(text.toUtf8());
    }

    void startResident() {
        resident.setProcessEnvironment(env);
        resident.start(QStringLiteral(RURADIZ_EXE), {"--root", root.path()});
        ASSERT_TRUE(resident.waitForStarted());
        ASSERT_TRUE(pollFor([&] { return QFileInfo::exists(Paths(root.path()).handOverSocket()); }, 60000))
            << resident.readAllStandardError().toStdString();
    }
    std::unique_ptr<QProcess> startRun(const QString& job) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(RURADIZ_EXE), {"--root", root.path(), "--run", job});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }
    static ProgramRun ended(QProcess& p) { return programEnded(p, 60000); }

    // A statement of another session holding `table` of the company in `mode` for a minute.
    void lockTable(const QString& table, const QString& mode) {
        QProcessEnvironment lockerEnv = Station::shared().environment();
        lockerEnv.insert("PGAPPNAME", "kilit");
        locker.setProcessEnvironment(lockerEnv);
        locker.start("psql", {"-X", "-q", "-d", companyDb, "-c",
                              "BEGIN; LOCK TABLE " + table + " IN " + mode + " MODE; SELECT pg_sleep(60); COMMIT;"});
        ASSERT_TRUE(locker.waitForStarted());
        ASSERT_TRUE(pollFor(
            [&] {
                return company("SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation"
                               " WHERE c.relname = '" +
                               table + "' AND l.granted AND lower(l.mode) = lower('" + QString(mode).remove(' ') +
                               "Lock')") == "1";
            },
            20000));
    }
    // The locking session ends on the server too, not only its client.
    void unlock() {
        company("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = 'kilit'");
        locker.kill();
        locker.waitForFinished();
    }
    // Whether a session of the company waits for a lock, in a statement like `statement`.
    bool blockedOnLock(const QString& statement = "%") {
        return company("SELECT count(*) FROM pg_stat_activity WHERE datname = '" + companyDb +
                       "' AND wait_event_type = 'Lock' AND query ILIKE '" + statement + "'") != "0";
    }
    QString company(const QString& sql) { return Station::shared().psql(companyDb, sql); }

    // SIGTERM; the time the resident program took to end.
    qint64 quitResident() {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(resident.processId()), SIGTERM);
        EXPECT_TRUE(resident.waitForFinished((quitWait + 10) * 1000)) << "the resident program hung";
        EXPECT_EQ(resident.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(resident.exitCode(), 0);
        return t.elapsed();
    }

    QString history() {
        QFile f(root.path() + "/TervanVizedar/log/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList hidden(const QString& dir, const QString& pattern) {
        return QDir(dir).entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    }
    // What every quit here leaves: the flag set back, nothing of the program's own in the backup
    // folder, no run still marked as under way.
    void expectNothingLeft() {
        EXPECT_EQ(Station::shared().psql("tervansys", "SELECT online FROM asistan"), "t");
        EXPECT_TRUE(hidden(folder, ".ruradiz-*").isEmpty()) << hidden(folder, ".ruradiz-*").join(' ').toStdString();
        EXPECT_TRUE(hidden(Paths(root.path()).installFolder(), "run-*").isEmpty())
            << hidden(Paths(root.path()).installFolder(), "run-*").join(' ').toStdString();
    }

    QString folder, exportDir;
    TempDir root;
    XDisplay x;
    QProcessEnvironment env;
    QProcess resident, locker;
};
} // namespace

// The accounts' opening sheets locked against every read: the read ahead of the account sources,
// on its own connection, waits behind the lock until the quit cancels it; the turn, waiting for that
// read, ends there and sets the company's flag back itself.
TEST_F(ResidentCancel, ARecalculationReadBehindALockIsCancelled) {
    lockTable("cafisi", "ACCESS EXCLUSIVE");
    startResident();
    auto run = startRun("dguncellestir");
    ASSERT_TRUE(pollFor([&] { return blockedOnLock("%stkgcafisi%"); }, 30000))
        << "the recalculation never reached the lock";
    EXPECT_LT(quitResident(), cancelledWithinMs) << "the read was not cancelled";
    const ProgramRun r = ended(*run);
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains("güncellenemedi: program kapanıyor")) << r.out.toStdString();
    EXPECT_FALSE(blockedOnLock()) << "the cancelled read left the server";
    EXPECT_TRUE(history().contains("# dguncellestir 3")) << history().toStdString();
    expectNothingLeft();
}

// The goods' card table locked against writes only: the reads and the earlier phases go through,
// the goods' first write waits until the quit cancels it. Whole or not at all: the goods keep
// their balances.
TEST_F(ResidentCancel, ARecalculationWriteBehindALockIsCancelledAndChangesNothing) {
    company("UPDATE emtia SET dbstok = 9, dbdegeri = 9, dbalis = 9");
    lockTable("emtia", "EXCLUSIVE");
    startResident();
    auto run = startRun("dguncellestir");
    ASSERT_TRUE(pollFor([&] { return blockedOnLock("UPDATE emtia%"); }, 30000))
        << "the recalculation never reached the lock";
    EXPECT_LT(quitResident(), cancelledWithinMs) << "the statement was not cancelled";
    const ProgramRun r = ended(*run);
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains("güncellenemedi: program kapanıyor")) << r.out.toStdString();
    unlock();
    EXPECT_EQ(company("SELECT string_agg(dbstok::int || '/' || dbdegeri::int || '/' || dbalis::int, ' ' ORDER BY "
                      "esira) FROM emtia"),
              "9/9/9 9/9/9 9/9/9 9/9/9");
    EXPECT_TRUE(history().contains("# dguncellestir 3")) << history().toStdString();
    expectNothingLeft();
}

// A backup whose dump is large and slow to deflate, on one thread: the quit ends the deflate at its
// next block and no archive appears.
TEST_F(ResidentCancel, ADeflateOfALargeBackupEndsAtItsNextBlock) {
    settingsLines("[backup]\nzip_threads=1\nverify=0\n");
    Station::shared().psql("tervansys", "INSERT INTO fault VALUES ('" + companyDb + "', 'grow', '150')");
    startResident();
    auto run = startRun("yedekle");
    ASSERT_TRUE(pollFor([&] { return !hidden(folder, ".ruradiz-zip-*").isEmpty(); }, 60000))
        << "the archive was never begun";
    QThread::msleep(500);
    EXPECT_LT(quitResident(), cancelledWithinMs) << "the deflate went on";
    const ProgramRun r = ended(*run);
    EXPECT_EQ(r.exitCode, 3) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("program kapanıyor; arşiv yarıda bırakıldı")) << r.err.toStdString();
    EXPECT_TRUE(QDir(folder).entryList({"*.zip"}, QDir::Files).isEmpty()) << "no archive half written";
    EXPECT_TRUE(history().contains("# yedekle 3")) << history().toStdString();
    expectNothingLeft();
}

namespace {
// The export window open all day against `server`, the archive `name` of `bytes` waiting.
void openExportWindow(const FtpServer& server, const QString& exportDir, const QString& name, int bytes) {
    Station::shared().psql("tervansys", "INSERT INTO ftpparam (otomatikkod, sunucu, kullanici, sifre, export, import,"
                                        " exbastime, exbittime, dosyayap) VALUES (57, '127.0.0.1', '" +
                                            server.user() + "', '" + server.password() + "', '" + exportDir +
                                            "', '', '00:00:00', '23:59:59', false)");
    QFile f(exportDir + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
}
} // namespace

// An upload the server takes at 20 kB/s, started by the export window's timer: the quit ends the
// transfer at once, the server holds nothing under the archive's name, no archive after it is
// started, and every archive waits here for the next pass.
TEST_F(ResidentCancel, AHeldUploadEndsAtOnceAndTheArchiveStays) {
    TempDir served;
    FtpServer server(served.path());
    server.stop();
    server.setRate(20000);
    server.start();
    settingsLines("[ftp]\nport=" + QString::number(server.port()) + "\nconnect_timeout=5\nstall_timeout=30\n");
    openExportWindow(server, exportDir, "A1.zip", 2 << 20);
    for (const char* later : {"A2.zip", "A3.zip"}) {
        QFile f(exportDir + later);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'y'));
    }
    startResident();
    ASSERT_TRUE(pollFor([&] { return !QDir(served.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, 30000))
        << "the upload never began";
    QThread::msleep(1000);
    EXPECT_LT(quitResident(), cancelledWithinMs) << "the transfer went on";
    EXPECT_FALSE(QFileInfo::exists(served.file("A1.zip"))) << "a transfer cut off never has the real name";
    EXPECT_EQ(QFileInfo(exportDir + "A1.zip").size(), 2 << 20) << "the archive is kept for the next pass";
    const QStringList onServer = QDir(served.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(onServer.filter("A2").isEmpty() && onServer.filter("A3").isEmpty())
        << "started after the quit: " << onServer.join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(exportDir + "A2.zip") && QFileInfo::exists(exportDir + "A3.zip"));
    EXPECT_TRUE(history().contains("Program kapanıyor; kalan dosyalar sonraki açılışta gönderilecek."))
        << history().toStdString();
    expectNothingLeft();
}

// kill -9 during the export window's upload (a timer's pass, not a --run): the next start records
// the pass as interrupted, once.
TEST_F(ResidentCancel, AKilledTimerPassIsRecordedAtTheNextStart) {
    TempDir served;
    FtpServer server(served.path());
    server.stop();
    server.setRate(20000);
    server.start();
    settingsLines("[ftp]\nport=" + QString::number(server.port()) + "\nconnect_timeout=5\nstall_timeout=30\n");
    openExportWindow(server, exportDir, "A1.zip", 2 << 20);
    startResident();
    ASSERT_TRUE(pollFor([&] { return !QDir(served.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }, 30000))
        << "the upload never began";
    ::kill(pid_t(resident.processId()), SIGKILL);
    ASSERT_TRUE(resident.waitForFinished(10000));
    EXPECT_FALSE(history().contains("yarıda kesildi"));
    // The window closed, so the next start sends nothing and only looks back.
    Station::shared().psql("tervansys", "UPDATE ftpparam SET exbastime = NULL");

    const ProgramRun next = runProgram({"--root", root.path(), "--run", "duzenle"}, 60000, env);
    EXPECT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
    EXPECT_TRUE(next.out.contains("export yarıda kesildi")) << next.out.toStdString();
    EXPECT_TRUE(history().contains("# export 3")) << history().toStdString();
    EXPECT_FALSE(runProgram({"--root", root.path(), "--run", "duzenle"}, 60000, env).out.contains("yarıda"));
    expectNothingLeft();
}
