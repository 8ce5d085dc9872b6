// The restore test against a plain restore of the same backup on the station, three rounds each:
// pg_restore of the backup file into a new database, and --restore-test's run (the archive
// unpacked, restored server-side into the scratch database, counted and dropped). Prints min and
// median of each and the goal line. Optional argument: rows of the company's sales table.
#include "jobs/backup/restoretest.h"
#include "jobs/backup/yedekle.h"
#include "tests/support/assistantfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
// Dereferences the result, so the vector must hold at least one value.
double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
bool tool(const QString& program, const QStringList& args) {
    QProcess p;
    // The client programs get no host or port in their arguments, so the station's environment has
    // to tell them which server to use.
    p.setProcessEnvironment(Station::shared().environment());
    p.start(program, args);
    // -1 waits without limit; a restore of millions of rows may outlast QProcess's default of 30
    // seconds.
    p.waitForFinished(-1);
    // The exit code means something only after a normal exit, so the exit status is tested first.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
    return false;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long rows = argc > 1 ? std::max(1L, atol(argv[1])) : 2000000L;
    Station& st = Station::shared();
    st.addCompany(QStringLiteral("BUYUK_2026"));
    // PostgreSQL arrays start at 1, hence 1 + i % 4: row 4 gets the first product and row 5 the
    // second. The primary key and the index on tarih make a restore build indexes as well as load
    // rows.
    st.psql(
        QStringLiteral("BUYUK_2026"),
        QStringLiteral("CREATE TABLE satis AS SELECT i AS sira, timestamp '2026-03-07' - i * interval '1 minute' AS "
                       "tarih, (ARRAY['Kurşunsuz 95','Motorin','LPG','Euro Dizel'])[1 + i % 4] AS urun, "
                       "round((random() * 2000)::numeric, 2) AS tutar, (random() * 80)::numeric(8,3) AS litre, "
                       "'34 ABC ' || (i % 997) AS plaka FROM generate_series(1, %1) i;"
                       "ALTER TABLE satis ADD PRIMARY KEY (sira); CREATE INDEX ON satis (tarih);"
                       "INSERT INTO cari (csira, cunvan) SELECT g, 'cari ' || g FROM generate_series(1, 5000) g")
            .arg(rows));
    const QString folder = st.dir() + QStringLiteral("/benchyedek/");
    QDir().mkpath(folder);
    // The server writes the dump as its own user.
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    // Clears the registered companies first, so BUYUK with year 2026, matching the database
    // BUYUK_2026, is the only one listed.
    st.psql(QStringLiteral("tervansys"),
            QStringLiteral("DELETE FROM firmalar; DELETE FROM backups;"
                           "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'BUYUK', 2026, true);"
                           "UPDATE asistan SET yol = '%1', firma = '', online = false")
                .arg(folder));
    TestAssistant ta(st);
    // The backup is made once and untimed; all rounds restore from its result.
    if (!yedekle(ta.a->context, ta.a->tables, ta.a->backup, ta.a->scheduler.tipp).ran()) {
        std::fprintf(stderr, "backup failed:\n%s\n", qPrintable(ta.a->context.lines().join(QLatin1Char('\n'))));
        return 1;
    }
    // pg_restore opens exactly this path, so a backup under another name ends the first round with
    // an error.
    const QString bak = folder + QStringLiteral("BUYUK_2026_2026_3_7.bak");

    std::vector<double> plain, test;
    QElapsedTimer t;
    for (int round = 0; round < 3; ++round) {
        // The plain time covers creating the database as well as filling it. template0 holds no
        // local additions that could collide with restored objects, and "--" ends the options, so
        // the path is read as a file name.
        t.start();
        if (!tool(QStringLiteral("createdb"),
                  {QStringLiteral("-T"), QStringLiteral("template0"), QStringLiteral("BUYUK_plain")}) ||
            !tool(QStringLiteral("pg_restore"), {QStringLiteral("--dbname=BUYUK_plain"), QStringLiteral("--"), bak}))
            return 1;
        plain.push_back(t.nsecsElapsed() / 1e9);
        // Dropped after the time is taken, so it does not count as plain restore time. The name
        // must be free again or the next round's createdb fails.
        if (!tool(QStringLiteral("dropdb"), {QStringLiteral("BUYUK_plain")})) return 1;

        // The context keeps its lines across rounds; this mark lets a failure print only those of
        // the present round.
        const qsizetype before = ta.a->context.lines().size();
        t.start();
        const Outcome ok = yedekdene(ta.a->context, ta.a->tables);
        test.push_back(t.nsecsElapsed() / 1e9);
        if (!ok.ran()) {
            std::fprintf(stderr, "restore test failed:\n%s\n",
                         qPrintable(ta.a->context.lines().mid(before).join('\n')));
            return 1;
        }
        std::printf("round %d: plain restore %.2f s, restore test %.2f s\n", round + 1, plain.back(), test.back());
    }
    std::printf("\n%lld byte backup, %ld rows\n", static_cast<long long>(QFileInfo(bak).size()), rows);
    std::printf("%-34s %8s %8s\n", "", "min s", "median s");
    const auto row = [](const char* name, const std::vector<double>& v) {
        std::printf("%-34s %8.2f %8.2f\n", name, minimum(v), median(v));
    };
    row("plain restore (createdb, pg_restore)", plain);
    row("restore test", test);
    // Compares medians, so one slow round in three does not decide: 12 s against 10 s gives 1.200,
    // within the goal.
    const double ratio = median(test) / median(plain);
    std::printf("goal restore test %.3f x a plain restore (<= 1.30): %s\n", ratio, ratio <= 1.3 ? "yes" : "no");
    // A missed goal still exits with 0; only a failed step returns 1.
    return 0;
}
