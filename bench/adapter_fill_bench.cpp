// Fills a 200,000-row movement table (55 columns) through an adapter and prints time and memory,
// then reads the same result with psql into a file for comparison, then times a grouped sum over
// the filled set as the recalculation runs them. Optional first argument: the number of rows.
#include "tests/support/station.h"
#include "vcxler/adapter.h"
#include "vcxler/localquery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

long peakRssKiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss;
}

long currentRssKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    const QString db = QStringLiteral("BENCH_2026");

    Station& st = Station::shared();
    st.addCompany(db);
    st.psql(db,
            QStringLiteral(
                "INSERT INTO ahareket (signature, tarih, aybag, aykodu, ayadi, crbag, tipi, miktar, fiyat, tutar, "
                "evrakno, aciklama, tankno, toplam, vergi, vardiyano, masraf1, odtarih) "
                "SELECT 'sig' || i, timestamp '2026-01-01' + (i % 365) * interval '1 day', i % 40, "
                "'K' || (i % 40), 'Kurşunsuz Benzin ' || (i % 40), i % 900, CASE WHEN i % 3 = 0 THEN 'G' ELSE 'C' END, "
                "(i % 1000) / 10.0, 42.1234, (i % 1000) * 4.21, 'E' || i, 'Satış açıklaması ' || i, i % 6, "
                "(i % 1000) * 4.21, 0, i % 3, 0, NULL FROM generate_series(1, %1) i")
                .arg(rows));
    auto conn = st.connect(db);

    // psql first, while this process is small: a child's peak starts from its parent's size.
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("ahareket.txt"));
    QElapsedTimer t;
    t.start();
    QString log;
    const int rc =
        Station::script({QStringLiteral("psql"), st.dir(), db, QStringLiteral("-A"), QStringLiteral("-t"),
                         QStringLiteral("-c"), QStringLiteral("select * from ahareket"), QStringLiteral("-o"), out},
                        &log);
    const qint64 psqlMs = t.elapsed();
    const long psqlPeak = peakRssKiB(RUSAGE_CHILDREN);

    // The floor: Qt's ODBC driver walking the same result, every value fetched and dropped.
    t.restart();
    {
        QSqlQuery raw(conn->db());
        raw.setForwardOnly(true);
        raw.setNumericalPrecisionPolicy(QSql::HighPrecision);
        raw.exec(QStringLiteral("select * from ahareket"));
        const int n = raw.record().count();
        while (raw.next())
            for (int i = 0; i < n; ++i)
                (void)raw.value(i);
    }
    const qint64 rawMs = t.elapsed();

    const long rssBefore = currentRssKiB();
    const long peakBefore = peakRssKiB(RUSAGE_SELF);
    t.restart();
    Adapter a(QStringLiteral("ahareket"), conn->db());
    a.fill();
    const qint64 fillMs = t.elapsed();
    const long rssAfter = currentRssKiB();
    const long peakAfter = peakRssKiB(RUSAGE_SELF);
    const int count = a.rows().count();
    const int columns = int(a.rows().fields().size());

    t.restart();
    a.reread();
    const qint64 rereadMs = t.elapsed();
    const long peakReread = peakRssKiB(RUSAGE_SELF);

    t.restart();
    localquery::Query q(a.rows());
    q.where([](const localquery::Row& r) { return r.text(QStringLiteral("tipi")) == QLatin1String("G"); })
        .select({QStringLiteral("aybag"), QStringLiteral("tankno")})
        .sum(QStringLiteral("miktar"), QStringLiteral("tmiktar"))
        .sum(QStringLiteral("tutar"), QStringLiteral("tgrdeg"))
        .groupBy({QStringLiteral("aybag"), QStringLiteral("tankno")})
        .orderBy({QStringLiteral("aybag"), QStringLiteral("tankno")});
    q.into(QStringLiteral("ozet"));
    const qint64 queryMs = t.elapsed();

    std::printf("rows %d, columns %d\n", count, columns);
    std::printf("ODBC read alone  %6lld ms\n", (long long)rawMs);
    std::printf("adapter fill     %6lld ms, resident +%ld MiB (peak %ld -> %ld MiB)\n", (long long)fillMs,
                (rssAfter - rssBefore) / 1024, peakBefore / 1024, peakAfter / 1024);
    std::printf("adapter re-read  %6lld ms, peak %ld MiB\n", (long long)rereadMs, peakReread / 1024);
    std::printf("grouped sum      %6lld ms, %d groups\n", (long long)queryMs, q.found());
    std::printf("psql to file     %6lld ms, peak of children %ld MiB, %lld bytes, exit %d\n", (long long)psqlMs,
                psqlPeak / 1024, (long long)QFile(out).size(), rc);
    return count == rows && rc == 0 ? 0 : 1;
}
