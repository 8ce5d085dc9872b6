// Fills the 52-column movement table through an adapter at each row count given (default 200,000
// and 2,000,000) and prints, per count: psql's \copy of the same query to a file, the driver's floor
// (a bare C loop with bound arrays over the same ODBC driver, each run right before a fill), the fill (bound
// arrays), the memory the filled set adds, the re-read's peak, and a grouped sum over the set as the
// recalculation runs them. At the first count also the value-by-value read (the fallback, forced)
// and the fill under several psqlODBC fetch sizes. Ends with the goals met or not.
// With --fills, only the fills under fetch sizes 1,000 to 10,000 (twice each), with their processor time.
#include "config/connectiontext.h"
#include "tests/support/station.h"
#include "vcxler/adapter.h"
#include "vcxler/boundread.h"
#include "vcxler/connection.h"
#include "vcxler/localquery.h"
#include "vcxler/localsets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace {

long statusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}
long rssKiB() {
    return statusKiB("VmRSS:");
}
long peakKiB() {
    return statusKiB("VmHWM:");
}
// Starts a new peak from the present size.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// Freed memory back to the system, so that the next figure starts from what is in use.
void settle() {
    malloc_trim(0);
}
double mib(long kib) {
    return kib / 1024.0;
}
qint64 median(std::vector<qint64> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The driver's own floor: a bare C loop over the same ODBC driver, the same query and the same
// bound arrays (the C types the fill binds, a rowset as wide), touching no value.
qint64 bareLoopMs(const QString& connectionText, const char* query, long long* rows) {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    SQLHSTMT st = nullptr;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const QByteArray text = connectionText.toUtf8();
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)text.constData(), SQL_NTS, nullptr, 0, nullptr,
                                        SQL_DRIVER_NOPROMPT))) {
        std::printf("  bare loop: no connection\n");
        return -1;
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
    QElapsedTimer t;
    t.start();
    const SQLULEN rowset = boundread::defaultRowset;
    SQLExecDirect(st, (SQLCHAR*)query, SQL_NTS);
    SQLSMALLINT n = 0;
    SQLNumResultCols(st, &n);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): ODBC takes an integer attribute as its pointer
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowset), 0);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    const size_t columns = size_t(n);
    std::vector<std::vector<char>> data(columns);
    std::vector<std::vector<SQLLEN>> indicators(columns);
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(n); ++c) {
        SQLSMALLINT type = 0, digits = 0, nullable = 0, nameLength = 0;
        SQLULEN size = 0;
        SQLCHAR name[256];
        SQLDescribeCol(st, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLLEN width = 64;
        switch (type) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
            cType = SQL_C_WCHAR, width = SQLLEN((size + 1) * sizeof(SQLWCHAR));
            break;
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            cType = SQL_C_SBIGINT, width = sizeof(SQLBIGINT);
            break;
        case SQL_NUMERIC:
        case SQL_DECIMAL:
            cType = SQL_C_CHAR, width = SQLLEN(std::max<SQLULEN>(size, 38) + 4);
            break;
        case SQL_BIT:
            cType = SQL_C_BIT, width = 1;
            break;
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP:
            cType = SQL_C_TYPE_TIMESTAMP, width = sizeof(SQL_TIMESTAMP_STRUCT);
            break;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            cType = SQL_C_TYPE_TIME, width = sizeof(SQL_TIME_STRUCT);
            break;
        default:
            break;
        }
        data[c - 1].resize(size_t(width) * rowset);
        indicators[c - 1].resize(rowset);
        SQLBindCol(st, c, cType, data[c - 1].data(), width, indicators[c - 1].data());
    }
    *rows = 0;
    while (SQL_SUCCEEDED(SQLFetch(st)))
        *rows += (long long)fetched;
    const qint64 ms = t.elapsed();
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return ms;
}

struct Figures {
    int rows = 0;
    qint64 floorMs = 0;
    qint64 psqlMs = 0, fillMs = 0, rereadMs = 0, queryMs = 0;
    long psqlPeakKiB = 0, addedKiB = 0, rereadPeakKiB = 0;
    qint64 fileBytes = 0;
    size_t storeBytes = 0;
    double toFloor = 0; // median over the pairs of fill / floor
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<int> counts;
    bool fillsOnly = false; // --fills: only the fills under several fetch sizes, for tuning
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--fills") == 0)
            fillsOnly = true;
        else
            counts.push_back(std::max(1, atoi(argv[i])));
    }
    if (counts.empty()) counts = {200000, 2000000};
    std::sort(counts.begin(), counts.end());
    const QString db = QStringLiteral("BENCH_2026");

    Station& st = Station::shared();
    st.addCompany(db);
    const Credentials cred = st.credentials();
    const QString odbcText = odbcForDriver(cred, db, st.install());
    auto conn = Connection::open(odbcText, cred.pas);
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("ahareket.txt"));

    std::vector<Figures> all;
    int have = 0;
    bool ok = true;
    for (int rows : counts) {
        st.psql(db, QStringLiteral(
                        "INSERT INTO ahareket (signature, tarih, aybag, aykodu, ayadi, crbag, tipi, miktar, fiyat, "
                        "tutar, evrakno, aciklama, tankno, toplam, vergi, vardiyano, masraf1, odtarih) "
                        "SELECT 'sig' || i, timestamp '2026-01-01' + (i % 365) * interval '1 day', i % 40, "
                        "'K' || (i % 40), 'Kurşunsuz Benzin ' || (i % 40), i % 900, "
                        "CASE WHEN i % 3 = 0 THEN 'G' ELSE 'C' END, (i % 1000) / 10.0, 42.1234, (i % 1000) * 4.21, "
                        "'E' || i, 'Satış açıklaması ' || i, i % 6, (i % 1000) * 4.21, 0, i % 3, 0, NULL "
                        "FROM generate_series(%1, %2) i")
                        .arg(have + 1)
                        .arg(rows));
        st.psql(db, QStringLiteral("VACUUM ANALYZE ahareket"));
        have = rows;
        // Each fill is paired with a floor run right before it, and the ratio is the median over
        // the pairs: a busy moment of the machine then slows both sides of a pair.
        const int reps = rows <= 500000 ? 7 : 3;
        Figures f;
        f.rows = rows;
        QElapsedTimer t;
        if (fillsOnly) {
            for (int fetch : {0, 1000, 2000, 5000, 10000, 0, 1000, 2000, 5000, 10000}) {
                auto c = fetch ? Connection::open(odbcText + QStringLiteral(";Fetch=%1").arg(fetch), cred.pas)
                               : Connection::open(odbcText, cred.pas);
                rusage u0{}, u1{};
                getrusage(RUSAGE_SELF, &u0);
                t.start();
                Adapter a(QStringLiteral("ahareket"), c->db());
                a.fill();
                const qint64 ms = t.elapsed();
                getrusage(RUSAGE_SELF, &u1);
                const auto cpu = [](const rusage& x) {
                    return (x.ru_utime.tv_sec + x.ru_stime.tv_sec) * 1000LL +
                           (x.ru_utime.tv_usec + x.ru_stime.tv_usec) / 1000;
                };
                std::printf("fill with Fetch=%-6d %7lld ms, this process's processor time %lld ms\n", fetch,
                            (long long)ms, cpu(u1) - cpu(u0));
            }
            continue;
        }

        // psql first, while this process is small: a child's peak starts from its parent's size.
        std::vector<qint64> times;
        for (int r = 0; r < reps; ++r) {
            t.start();
            const int rc = Station::script({QStringLiteral("psql"), st.dir(), db, QStringLiteral("-c"),
                                            QStringLiteral("\\copy (select * from ahareket) to '%1'").arg(out)});
            times.push_back(t.elapsed());
            ok = ok && rc == 0;
        }
        f.psqlMs = median(times);
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        f.psqlPeakKiB = u.ru_maxrss;
        f.fileBytes = QFile(out).size();
        QFile::remove(out);

        times.clear();
        std::vector<qint64> floors;
        std::vector<double> ratios;
        for (int r = 0; r < reps; ++r) {
            long long floorRows = 0;
            floors.push_back(bareLoopMs(odbcText, "select * from ahareket", &floorRows));
            ok = ok && floorRows == rows;
            LocalSets::instance().clear();
            settle();
            const long before = rssKiB();
            t.start();
            Adapter a(QStringLiteral("ahareket"), conn->db());
            a.fill();
            times.push_back(t.elapsed());
            ratios.push_back(double(times.back()) / double(std::max<qint64>(1, floors.back())));
            f.addedKiB = rssKiB() - before;
            f.storeBytes = a.rows().storeBytes();
            ok = ok && a.rows().count() == rows && boundread::lastReadBound();
            if (r + 1 < reps) continue;

            // The re-read from a filled set: its peak above the size before the fill.
            resetPeak();
            t.start();
            a.reread();
            f.rereadMs = t.elapsed();
            f.rereadPeakKiB = peakKiB() - before;
            ok = ok && a.rows().count() == rows;

            t.start();
            localquery::Query q(a.rows());
            q.where([](const localquery::Row& row) { return row.text(QStringLiteral("tipi")) == QLatin1String("G"); })
                .select({QStringLiteral("aybag"), QStringLiteral("tankno")})
                .sum(QStringLiteral("miktar"), QStringLiteral("tmiktar"))
                .sum(QStringLiteral("tutar"), QStringLiteral("tgrdeg"))
                .groupBy({QStringLiteral("aybag"), QStringLiteral("tankno")})
                .orderBy({QStringLiteral("aybag"), QStringLiteral("tankno")});
            q.into(QStringLiteral("ozet"));
            f.queryMs = t.elapsed();
        }
        f.fillMs = median(times);
        f.floorMs = median(floors);
        std::sort(ratios.begin(), ratios.end());
        f.toFloor = ratios[ratios.size() / 2];
        LocalSets::instance().clear();
        settle();
        all.push_back(f);

        std::printf("\n%d rows x 52 columns (median of %d)\n", rows, reps);
        std::printf("  psql \\copy to a file    %7lld ms, peak of children %.0f MiB, file %.1f MiB\n",
                    (long long)f.psqlMs, mib(f.psqlPeakKiB), f.fileBytes / 1048576.0);
        std::printf("  bare C loop (floor)     %7lld ms, bound arrays over the same driver\n", (long long)f.floorMs);
        std::printf("  fill, bound arrays      %7lld ms (%.2f x the floor over the pairs, from %.2f to %.2f; %.2f x "
                    "psql), set adds %.1f MiB (%.2f x file; store %.1f MiB)\n",
                    (long long)f.fillMs, f.toFloor, ratios.front(), ratios.back(),
                    double(f.fillMs) / std::max<qint64>(1, f.psqlMs), mib(f.addedKiB),
                    f.addedKiB * 1024.0 / std::max<qint64>(1, f.fileBytes), f.storeBytes / 1048576.0);
        std::printf("  re-read                 %7lld ms, peak %.1f MiB above the empty process (%.2f x the set)\n",
                    (long long)f.rereadMs, mib(f.rereadPeakKiB), double(f.rereadPeakKiB) / std::max(1L, f.addedKiB));
        std::printf("  grouped sum             %7lld ms\n", (long long)f.queryMs);

        if (all.size() == 1) {
            // The fallback, forced: Qt's ODBC driver value by value into the same store.
            boundread::forceValueByValue(true);
            t.start();
            {
                Adapter a(QStringLiteral("ahareket"), conn->db());
                a.fill();
                ok = ok && a.rows().count() == rows;
            }
            const qint64 plainMs = t.elapsed();
            boundread::forceValueByValue(false);
            std::printf("  fill, value by value    %7lld ms (%.2f x psql), forced fallback\n", (long long)plainMs,
                        double(plainMs) / std::max<qint64>(1, f.psqlMs));
            LocalSets::instance().clear();
            settle();

            // psqlODBC's fetch size under the same rowset.
            for (int fetch : {100, 1000, 10000, 50000}) {
                auto c = Connection::open(odbcText + QStringLiteral(";Fetch=%1").arg(fetch), cred.pas);
                t.start();
                Adapter a(QStringLiteral("ahareket"), c->db());
                a.fill();
                std::printf("  fill with Fetch=%-6d  %7lld ms\n", fetch, (long long)t.elapsed());
                a.close();
                settle();
            }
        }
    }

    std::printf("\ngoals\n");
    for (const Figures& f : all) {
        const double toFloor = f.toFloor;
        const bool small = f.addedKiB * 1024.0 <= 2.0 * double(f.fileBytes);
        const bool reread = f.rereadPeakKiB <= 2 * f.addedKiB + 1024; // the set plus the new rows
        std::printf("  %8d rows: fill <= 1.1 x the bare loop (%.2f x) %s, set <= 2 x file %s, re-read peak <= set + "
                    "new rows %s\n",
                    f.rows, toFloor, toFloor <= 1.1 ? "yes" : "no", small ? "yes" : "no", reread ? "yes" : "no");
    }
    for (size_t i = 1; i < all.size(); ++i) {
        const double rowsRatio = double(all[i].rows) / all[0].rows;
        const double timeRatio = double(all[i].fillMs) / std::max<qint64>(1, all[0].fillMs);
        const double memRatio = double(all[i].addedKiB) / std::max(1L, all[0].addedKiB);
        std::printf("  %d -> %d rows (%.0fx): time %.2fx, memory %.2fx, linear (<= %.1fx) %s\n", all[0].rows,
                    all[i].rows, rowsRatio, timeRatio, memRatio, rowsRatio * 1.1,
                    timeRatio <= rowsRatio * 1.1 && memRatio <= rowsRatio * 1.1 ? "yes" : "no");
        // The driver's own floor over the same rows, for what the fill's growth is measured against.
        std::printf("  %d -> %d rows: the bare loop itself %.2fx\n", all[0].rows, all[i].rows,
                    double(all[i].floorMs) / std::max<qint64>(1, all[0].floorMs));
    }
    return ok ? 0 : 1;
}
