// The copy off the machine against `curl -T` of the same archive to the same destination, side by
// side: the local FTPS server of the tests (pyftpdlib with TLS required, a CA of its own) and a
// folder. After an untimed round, five interleaved rounds each, every copy to a new name on a
// settled disk; prints the median rates and their ratio (goal: the copy at least 0.8 of curl's
// rate). The copy includes its checks (the server's SIZE; the folder's read back CRC-32 and the
// sync before the rename). curl never waits for the disk, so the folder is also raced against
// `curl -T` followed by a sync of its file: the same durability as the copy's.
// Optional arguments: work folder, archive MiB (256).
#include "jobs/backup/offsitedestination.h"
#include "platform/paths.h"
#include "tests/support/ftpserver.h"
#include "tests/support/testcerts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {
constexpr qint64 MiB = 1024 * 1024;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds one call takes; negative when it failed.
double timed(const std::function<bool()>& work) {
    QElapsedTimer t;
    t.start();
    const bool ok = work();
    return ok ? t.nsecsElapsed() / 1e9 : -1;
}

bool tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool curl(const QStringList& args) {
    return tool(QStringLiteral("curl"), QStringList{"-sS", "--fail"} + args);
}

// Five rounds of both, interleaved, each into a name that is not there yet (as a day's copy is),
// the earlier copies removed untimed; the ratio of the copy's median rate to curl's.
double race(const char* where, qint64 bytes, const QString& dir, const std::function<bool()>& ours,
            const std::function<bool()>& theirs) {
    const auto fresh = [&](const std::function<bool()>& work) {
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            QFile::remove(dir + "/" + name);
        // The disk settles first: what an earlier transfer left for the system to write (curl's
        // whole copy, which it never waits for) is not written inside the next one's time.
        ::sync();
        return timed(work);
    };
    // One untimed round each first: the disk is still writing what the phase before left.
    if (fresh(ours) < 0 || fresh(theirs) < 0) {
        std::printf("%s: a transfer failed in the first, untimed round\n", where);
        return -1;
    }
    std::vector<double> a, b;
    for (int round = 0; round < 5; ++round) {
        const double x = round % 2 ? fresh(theirs) : fresh(ours);
        const double y = round % 2 ? fresh(ours) : fresh(theirs);
        const double mine = round % 2 ? y : x, curls = round % 2 ? x : y;
        if (mine < 0 || curls < 0) {
            std::printf("%s: a transfer failed in round %d\n", where, round + 1);
            return -1;
        }
        if (qEnvironmentVariableIsSet("BENCH_ROUNDS"))
            std::printf("  %s round %d: copy %.2f s, curl %.2f s\n", where, round + 1, mine, curls);
        a.push_back(mine);
        b.push_back(curls);
    }
    const double mb = double(bytes) / MiB, ratio = median(b) / median(a);
    std::printf("%-11s offsite copy %8.1f MiB/s (median of 5, %.2f-%.2f s)   curl -T %8.1f MiB/s (%.2f-%.2f s)   "
                "ratio %.2f (goal >= 0.80) %s\n",
                where, mb / median(a), *std::min_element(a.begin(), a.end()), *std::max_element(a.begin(), a.end()),
                mb / median(b), *std::min_element(b.begin(), b.end()), *std::max_element(b.begin(), b.end()), ratio,
                ratio >= 0.8 ? "ok" : "BELOW GOAL");
    return ratio;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/offsite-bench-XXXXXX" : QString());
    const qint64 size = (argc > 2 ? QByteArray(argv[2]).toLongLong() : 256) * MiB;
    const QString work = tmp.path();
    for (const char* d : {"home", "certs", "server/yedek", "folder"})
        QDir().mkpath(work + "/" + d);
    // An archive is incompressible: random bytes.
    const QString archive = work + "/home/ABC_2026_2026_3_7.zip";
    {
        QFile f(archive);
        if (!f.open(QIODevice::WriteOnly)) return 1;
        QByteArray block(int(MiB), Qt::Uninitialized);
        QRandomGenerator gen(20260307);
        for (qint64 done = 0; done < size; done += MiB) {
            gen.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            f.write(block);
        }
    }
    std::printf("archive %lld MiB, work folder %s\n", size / MiB, qPrintable(work));

    const TestCerts certs = makeTestCerts(work + "/certs");
    FtpServer server(work + "/server");
    server.stop();
    server.setTls(certs.certFile, certs.keyFile, true);
    server.start();

    InstallSettings install;
    install.offsite.user = server.user();
    install.offsite.password = server.password();
    install.offsite.tls = true;
    install.offsite.caFile = certs.caFile;
    auto ftps = ftpDestination(install, "127.0.0.1", server.port(), "yedek");
    if (!ftps->open()) return 1;
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/yedek/").arg(server.port());
    const double ftpRatio = race(
        "FTPS", size, work + "/server/yedek", [&] { return ftps->put(archive, "ABC_2026_2026_3_7.zip").has_value(); },
        [&] {
            return curl({"--ssl-reqd", "--cacert", certs.caFile, "-u", server.user() + ":" + server.password(), "-T",
                         archive, url + "curl.zip"});
        });

    auto folder = folderDestination(work + "/folder/");
    if (!folder->open()) return 1;
    const double folderRatio = race(
        "folder", size, work + "/folder", [&] { return folder->put(archive, "ABC_2026_2026_3_7.zip").has_value(); },
        [&] {
            return curl({"-T", archive, "file://" + work + "/folder/curl.zip"});
        });
    // coreutils' sync with a file name syncs that file alone.
    const double durableRatio = race(
        "folder+sync", size, work + "/folder",
        [&] { return folder->put(archive, "ABC_2026_2026_3_7.zip").has_value(); },
        [&] {
            const QString to = work + "/folder/curl.zip";
            return curl({"-T", archive, "file://" + to}) && tool(QStringLiteral("sync"), {to});
        });
    std::printf("ratios: FTPS %.2f, folder %.2f, folder against curl -T and sync %.2f\n", ftpRatio, folderRatio,
                durableRatio);
    return ftpRatio >= 0.8 && folderRatio >= 0.8 ? 0 : 3;
}
