// Times one credit push of a company whose every account is a credit customer, at N accounts and
// at ten times N (first argument, 5,000 by default), on both paths, with and without the
// correction, against the station; checks every pushed value and mark, and prints the peak memory
// of each push beside the text size of the data it reads, with the goal lines. Each push is timed
// in several rounds and the median counts: the fastest of a few short rounds lies further below
// their usual time than the fastest of a few long ones, which would make the growth look worse.
#include "jobs/credit/kredibakiye.h"
#include "tests/support/assistantfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <map>

namespace {

// Kilobytes of a field of /proc/self/status.
long long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts a new peak of the resident set (Linux: 5 into clear_refs).
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void fill(Station& st, int accounts) {
    // Every account is a credit customer with one open sale and one paper, in a position that
    // counts unless its number ends in 3, 5 or 9; one pump sale per account after the last shift.
    st.psql("BENCH_2026",
            QStringLiteral("DELETE FROM cari; DELETE FROM carihesap; DELETE FROM ceksen;"
                           "DELETE FROM ceksenhar; DELETE FROM posveresiye; DELETE FROM vardiya;"
                           "INSERT INTO cari (csira, ckodu, cunvan, ccinsi, kreditb, dbborc)"
                           " SELECT i, 'K' || i, 'Müşteri ' || i, 2 + i % 2, 1000 + i, i % 50"
                           " FROM generate_series(1, %1) i;"
                           "INSERT INTO carihesap (crbag, tborc, talacak) SELECT i, i * 3, i"
                           " FROM generate_series(1, %1) i;"
                           "INSERT INTO ceksen (referans, pozkod, tutar) SELECT 'R' || i, i % 10, 100"
                           " FROM generate_series(1, %1) i;"
                           "INSERT INTO ceksenhar (cbag, referans) SELECT i, 'R' || i"
                           " FROM generate_series(1, %1) i;"
                           "INSERT INTO posveresiye (cari, sturu) SELECT i, 'S' FROM generate_series(1, %1) i;"
                           "INSERT INTO vardiya (v_tarihi, v_no) VALUES ('2026-03-06', 2)")
                .arg(accounts));
    // The automation numbers its accounts 1, 2, ... as they come once emptied, so ID = vmid here.
    st.psql("pumpdata", QStringLiteral("TRUNCATE ad_Transec, ad_Cari RESTART IDENTITY CASCADE;"
                                       "INSERT INTO ad_Cari (vmid, ckodu, cunvan) SELECT i, 'K' || i, 'Müşteri ' || i"
                                       " FROM generate_series(1, %1) i;"
                                       "INSERT INTO ad_Transec (CariTip, CariID, Tarih, VardiyaNo, Tutar)"
                                       " SELECT 'C', i, timestamp '2026-03-07', 1, 12.5 FROM generate_series(1, %1) i")
                            .arg(accounts));
    // Statistics as a station in use has them.
    st.psql("pumpdata", "ANALYZE");
    st.psql("BENCH_2026", "ANALYZE");
}

// Bytes of the rows the push reads, written as text: every column of each row of the tables and
// the view it reads (row::text, so "(7,K7,,...)": a separator per column, nulls empty). The view
// crliste repeats what cari holds of its columns and adds the totals of carihesap. Printed by
// table, beside the text of only the columns the push uses.
long long dataText(Station& st) {
    const auto bytes = [&](const char* db, const QString& table, const QString& columns) {
        const long long all =
            st.psql(db, QStringLiteral("SELECT coalesce(sum(length(t::text)), 0) FROM %1 t").arg(table)).toLongLong();
        const long long used =
            st.psql(db,
                    QStringLiteral("SELECT coalesce(sum(length(concat_ws(',', %1))), 0) FROM %2").arg(columns, table))
                .toLongLong();
        std::printf("  %-11s %6.1f MB as text, %6.1f MB of the columns used\n", qUtf8Printable(table), all / 1e6,
                    used / 1e6);
        return std::pair{all, used};
    };
    const std::pair<long long, long long> parts[] = {
        bytes("pumpdata", "ad_Cari", "vmid, chsatilan, chbakiye, ckreditavan"),
        bytes("pumpdata", "ad_Transec", "cariid, tutar, tarih, vardiyano"),
        bytes("BENCH_2026", "cari", "csira, kreditb"),
        bytes("BENCH_2026", "crliste", "csira, ccinsi, ckodu, cunvan, tborc, dbborc, talacak, dbalacak"),
        bytes("BENCH_2026", "posveresiye", "sira, cari, kredig"),
        bytes("BENCH_2026", "ceksen", "referans, pozkod, tutar"),
        bytes("BENCH_2026", "ceksenhar", "cbag, referans"),
    };
    long long all = 0, used = 0;
    for (const auto& [a, u] : parts) {
        all += a;
        used += u;
    }
    std::printf("  columns used: %.1f MB as text (%.0f %% of the rows)\n", used / 1e6, 100.0 * used / all);
    return all;
}

struct Figure {
    qint64 ms = 0;
    long long peakKb = 0;
    bool right = false;
    qint64 fastest = 0, slowest = 0; // over the rounds
};

Figure push(Station& st, bool component, bool correction) {
    const Credentials c = st.credentials();
    const QString port = c.srv.section(',', 1);
    st.psql("BENCH_2026", QStringLiteral("DELETE FROM Gparam; UPDATE posveresiye SET kredig = 0;"
                                         "INSERT INTO Gparam (otosis, sqlkstlm, ip, port, srvr, dbuser, dbpass,"
                                         " bkygonay, crkrdtvnyzd) VALUES ('Petech', %1, '127.0.0.1', '%2',"
                                         " '127.0.0.1,%2', 'sa', '%3', %4, 10)")
                              .arg(component ? "true" : "false", port, c.pas, correction ? "true" : "false"));
    // Every run finds the same sold amounts and has every row to change.
    st.psql("pumpdata", "UPDATE ad_Cari SET chSatilan = vmid % 7, chbakiye = 0, ckreditavan = 0");
    // Every round starts from settled tables, not from the dead rows of the rounds before.
    st.psql("BENCH_2026", "VACUUM ANALYZE posveresiye");
    st.psql("pumpdata", "VACUUM ANALYZE ad_Cari");
    Figure f;
    bool ok = false;
    {
        TestAssistant t(st);
        malloc_trim(0); // what earlier pushes freed goes back, so the peak is this push's own
        const long long before = statusKb("VmRSS:");
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        ok = kredibakiye(t.a->context, t.a->tables, t.a->credit);
        f.ms = timer.elapsed();
        f.peakKb = statusKb("VmHWM:") - before;
        if (!ok)
            std::printf("  %s\n",
                        qUtf8Printable((t.prompter.texts() + t.a->context.lines()).join(QStringLiteral("\n  "))));
    }
    // (3i + i % 50 + sale) - i, less 10 % of the limit and plus the paper with the correction, plus sold.
    const QString wrong = st.psql(
        "pumpdata",
        QStringLiteral("SELECT count(*) FROM ad_Cari c LEFT JOIN (SELECT CariID, sum(Tutar) s FROM ad_Transec"
                       " GROUP BY CariID) t ON t.CariID = c.ID WHERE c.chSatilan <> 0 OR c.ckreditavan <>"
                       " 1000 + c.vmid OR c.chbakiye <> 2 * c.vmid + c.vmid % 50 + coalesce(t.s, 0) +"
                       " c.vmid % 7 %1")
            .arg(correction ? "- (1000 + c.vmid) * 0.1 + CASE WHEN c.vmid % 10 IN (3, 5, 9) THEN 0 ELSE 100 END" : ""));
    const QString unmarked = st.psql("BENCH_2026", "SELECT count(*) FROM posveresiye WHERE kredig <> 1");
    f.right = ok && wrong == "0" && unmarked == "0";
    if (!f.right)
        std::printf("  ran %s, wrong accounts %s, unmarked sales %s\n", ok ? "yes" : "no", qUtf8Printable(wrong),
                    qUtf8Printable(unmarked));
    return f;
}

} // namespace

int main(int argc, char** argv) {
    const int small = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    // "component" or "direct" as the second argument runs that path only.
    const QString only = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    Station& st = Station::shared();
    st.addCompany("BENCH_2026");
    st.psql("tervansys", "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, kredibakiye)"
                         " VALUES (1, 'BENCH', 2026, true)");
    std::map<std::pair<bool, bool>, std::vector<Figure>> figures;
    long long largeText = 0;
    bool allRight = true;
    // "once" as the third argument measures N only (for a heap profiler).
    const bool once = argc > 3 && qstrcmp(argv[3], "once") == 0;
    // Rounds of each push, as the fourth argument: by default 5 at N and 3 at ten times N.
    const int givenRounds = argc > 4 ? std::max(1, atoi(argv[4])) : 0;
    for (const int accounts : once ? std::vector<int>{small} : std::vector<int>{small, small * 10}) {
        fill(st, accounts);
        const long long text = dataText(st);
        largeText = text;
        std::printf("%d accounts: the data read is %.1f MB as text\n", accounts, text / 1e6);
        for (const bool component : {true, false}) {
            if (!only.isEmpty() && only != QLatin1String(component ? "component" : "direct")) continue;
            for (const bool correction : {false, true}) {
                // The median of the rounds, the highest peak and every round's values.
                const int rounds = givenRounds ? givenRounds : accounts == small ? 5 : 3;
                Figure f = push(st, component, correction);
                std::vector<qint64> times{f.ms};
                for (int round = 1; round < rounds; ++round) {
                    const Figure again = push(st, component, correction);
                    times.push_back(again.ms);
                    f.peakKb = std::max(f.peakKb, again.peakKb);
                    f.right = f.right && again.right;
                }
                std::sort(times.begin(), times.end());
                f.ms = times[times.size() / 2];
                f.fastest = times.front();
                f.slowest = times.back();
                allRight = allRight && f.right;
                figures[{component, correction}].push_back(f);
                std::printf("%-9s path, correction %-3s: %6d accounts: %7lld ms (%d rounds, %lld to %lld), %.3f ms "
                            "per account, peak %.1f MB (%.2f x the data as text)%s\n",
                            component ? "component" : "direct", correction ? "on" : "off", accounts, f.ms, rounds,
                            f.fastest, f.slowest, double(f.ms) / accounts, f.peakKb / 1024.0, f.peakKb * 1024.0 / text,
                            f.right ? "" : " (WRONG)");
                std::fflush(stdout);
            }
        }
    }
    for (const auto& [way, f] : figures) {
        if (f.size() < 2) continue;
        const char* name = way.first ? "component" : "direct";
        const char* corr = way.second ? "on" : "off";
        const double growth = double(f[1].ms) / std::max<qint64>(1, f[0].ms);
        const double memory = f[1].peakKb * 1024.0 / largeText;
        std::printf("goal: %s path, correction %s: ten times the accounts in at most 11 x the time (%.2f x): %s\n",
                    name, corr, growth, growth <= 11 ? "yes" : "no");
        std::printf("goal: %s path, correction %s: peak memory at %d accounts at most 2 x the data as text (%.2f x): "
                    "%s\n",
                    name, corr, small * 10, memory, memory <= 2 ? "yes" : "no");
    }
    std::printf("goal: every pushed value and mark right: %s\n", allRight ? "yes" : "no");
    return allRight ? 0 : 1;
}
