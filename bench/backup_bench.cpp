// The backup of one company on the station, three rounds: the server's dump, its archive, and the
// verification of the archived backup (read back whole, checked by pg_restore). Prints min and
// median of each and the goal line. Optional argument: rows of the company's sales table.
#include "jobs/backup/verify.h"
#include "platform/archiver.h"
#include "tests/support/assistantfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Takes its vector by value, so the sort leaves the caller's rounds in order, which the sums of
// dump and archive by index rely on. Needs at least one value; with an even count it gives the
// upper of the middle two.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // An argument that is not a number reads as 0 and is raised to 1, so the table has at least
    // one row.
    const long rows = argc > 1 ? std::max(1L, atol(argv[1])) : 3000000L;
    Station& st = Station::shared();
    st.addCompany(QStringLiteral("BUYUK_2026"));
    // Row i = 1 gets the minute before 2026-03-07, 'Motorin' (array index 1 + 1 % 4 = 2) and plate
    // '34 ABC 1'; plates repeat after 997 rows.
    st.psql(
        QStringLiteral("BUYUK_2026"),
        QStringLiteral("CREATE TABLE satis AS SELECT i AS sira, timestamp '2026-03-07' - i * interval '1 minute' AS "
                       "tarih, (ARRAY['Kurşunsuz 95','Motorin','LPG','Euro Dizel'])[1 + i % 4] AS urun, "
                       "round((random() * 2000)::numeric, 2) AS tutar, (random() * 80)::numeric(8,3) AS litre, "
                       "'34 ABC ' || (i % 997) AS plaka FROM generate_series(1, %1) i")
            .arg(rows));
    const QString folder = st.dir() + QStringLiteral("/benchyedek/");
    QDir().mkpath(folder);
    // The server writes the dump as its own user.
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    const QString bak = folder + QStringLiteral("BUYUK_2026_2026_3_7.bak");
    const QString base = folder + QStringLiteral("BUYUK_2026_2026_3_7");

    // Set up before the first timer starts, so its cost falls into no round.
    TestAssistant ta(st);
    std::vector<double> dump, archive, verify;
    QElapsedTimer t;
    for (int round = 0; round < 3; ++round) {
        // Each round writes both files anew; those of the last round stay for the sizes printed at
        // the end.
        QFile::remove(bak);
        QFile::remove(base + QStringLiteral(".zip"));
        t.start();
        st.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT dbo.yedekle('%1', 'BUYUK_2026')").arg(bak));
        dump.push_back(t.nsecsElapsed() / 1e9);
        t.start();
        // Built after the timer starts, so its construction counts as archive time.
        ZipArchiver archiver(ta.a->context.install.zipThreads);
        if (const Result<> added = archiver.addFile(base, bak); !added) {
            std::fprintf(stderr, "archiving failed: %s\n", qPrintable(added.error().text));
            return 1;
        }
        archive.push_back(t.nsecsElapsed() / 1e9);
        t.start();
        const Result<> verdict = verifyArchivedBackup(ta.a->context, bak);
        const QString error = verdict ? QString() : verdict.error().text;
        verify.push_back(t.nsecsElapsed() / 1e9);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "verification failed: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("round %d: dump %.2f s, archive %.2f s, verify %.2f s\n", round + 1, dump.back(), archive.back(),
                    verify.back());
    }
    // Added up round by round before the median is taken: dumps of 1, 2, 9 s with archives of 9,
    // 2, 1 s give 10, 4, 10 and a median of 10, where the two medians added would give 4.
    std::vector<double> backup;
    for (size_t i = 0; i < dump.size(); ++i)
        backup.push_back(dump[i] + archive[i]);
    std::printf("\n%lld byte backup, %lld byte archive, %ld rows\n", static_cast<long long>(QFileInfo(bak).size()),
                static_cast<long long>(QFileInfo(base + QStringLiteral(".zip")).size()), rows);
    std::printf("%-28s %8s %8s\n", "", "min s", "median s");
    const auto row = [](const char* name, const std::vector<double>& v) {
        std::printf("%-28s %8.2f %8.2f\n", name, minimum(v), median(v));
    };
    row("dump (server)", dump);
    row("archive", archive);
    row("backup (dump + archive)", backup);
    row("verification", verify);
    // Medians of 3 s against 12 s give 0.25, which meets the goal.
    const double ratio = median(verify) / median(backup);
    std::printf("goal verification %.3f x the backup (<= 0.30): %s\n", ratio, ratio <= 0.3 ? "yes" : "no");
    // A missed goal still exits with 0; only a failed archive or verification returns 1.
    return 0;
}
