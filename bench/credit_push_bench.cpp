// Times one credit push of a company with many credit customers and pump sales, on both paths, with
// and without the correction, against the station, and checks every pushed value and mark.
// Optional arguments: the number of accounts and of sales.
#include "jobs/credit/kredibakiye.h"
#include "tests/support/assistantfixture.h"

#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    const int accounts = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int sales = argc > 2 ? std::max(0, atoi(argv[2])) : 50000;
    Station& st = Station::shared();
    st.addCompany("BENCH_2026");
    const Credentials c = st.credentials();
    const QString port = c.srv.section(',', 1);
    // Every account is a credit customer; one paper each, in a position that counts unless its
    // number ends in 3, 5 or 9.
    st.psql(
        "BENCH_2026",
        QStringLiteral(
            "INSERT INTO cari (csira, ckodu, cunvan, ccinsi, kreditb, dbborc)"
            " SELECT i, 'K' || i, 'Müşteri ' || i, 2 + i % 2, 1000 + i, i % 50 FROM generate_series(1, %1) i;"
            "INSERT INTO carihesap (crbag, tborc, talacak) SELECT i, i * 3, i FROM generate_series(1, %1) i;"
            "INSERT INTO ceksen (referans, pozkod, tutar) SELECT 'R' || i, i % 10, 100 FROM generate_series(1, %1) i;"
            "INSERT INTO ceksenhar (cbag, referans) SELECT i, 'R' || i FROM generate_series(1, %1) i;"
            "INSERT INTO posveresiye (cari, sturu) SELECT i, 'S' FROM generate_series(1, %1) i;"
            "INSERT INTO vardiya (v_tarihi, v_no) VALUES ('2026-03-06', 2)")
            .arg(accounts));
    // A fresh station's automation numbers its accounts 1, 2, ... as they come, so ID = vmid here.
    st.psql("pumpdata",
            QStringLiteral("INSERT INTO ad_Cari (vmid) SELECT i FROM generate_series(1, %1) i;"
                           "INSERT INTO ad_Transec (CariTip, CariID, Tarih, VardiyaNo, Tutar)"
                           " SELECT 'C', 1 + i % %1, timestamp '2026-03-07', 1, 12.5 FROM generate_series(1, %2) i")
                .arg(accounts)
                .arg(sales));
    // Statistics as a station in use has them.
    st.psql("pumpdata", "ANALYZE");
    st.psql("BENCH_2026", "ANALYZE");
    st.psql("tervansys", "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, kredibakiye)"
                         " VALUES (1, 'BENCH', 2026, true)");
    int failures = 0;
    for (bool component : {false, true}) {
        for (bool correction : {false, true}) {
            st.psql("BENCH_2026", QStringLiteral("DELETE FROM Gparam; UPDATE posveresiye SET kredig = 0;"
                                                 "INSERT INTO Gparam (otosis, sqlkstlm, ip, port, srvr, dbuser, dbpass,"
                                                 " bkygonay, crkrdtvnyzd) VALUES ('Petech', %1, '127.0.0.1', '%2',"
                                                 " '127.0.0.1,%2', 'sa', '%3', %4, 10)")
                                      .arg(component ? "true" : "false", port, c.pas, correction ? "true" : "false"));
            // Every run finds the same sold amounts and has every row to change.
            st.psql("pumpdata", "UPDATE ad_Cari SET chSatilan = vmid % 7, chbakiye = 0, ckreditavan = 0");
            TestAssistant t(st);
            QElapsedTimer timer;
            timer.start();
            const bool ok = kredibakiye(*t.a);
            const qint64 ms = timer.elapsed();
            // (3i + i % 50 + sales) - i, less 10 % of the limit and plus the paper with the correction, plus sold.
            const QString wrong = st.psql(
                "pumpdata",
                QStringLiteral("SELECT count(*) FROM ad_Cari c LEFT JOIN (SELECT CariID, sum(Tutar) s FROM ad_Transec"
                               " GROUP BY CariID) t ON t.CariID = c.ID WHERE c.chSatilan <> 0 OR c.ckreditavan <>"
                               " 1000 + c.vmid OR c.chbakiye <> 2 * c.vmid + c.vmid % 50 + coalesce(t.s, 0) +"
                               " c.vmid % 7 %1")
                    .arg(correction ? "- (1000 + c.vmid) * 0.1 + CASE WHEN c.vmid % 10 IN (3, 5, 9) THEN 0 ELSE 100 END"
                                    : ""));
            const QString unmarked = st.psql("BENCH_2026", "SELECT count(*) FROM posveresiye WHERE kredig <> 1");
            const bool right = ok && wrong == "0" && unmarked == "0";
            failures += right ? 0 : 1;
            std::printf("%-9s path, correction %-3s: %d accounts, %d sales: %6lld ms, %.2f ms per account%s\n",
                        component ? "component" : "direct", correction ? "on" : "off", accounts, sales, ms,
                        double(ms) / accounts, right ? "" : " (WRONG)");
            if (!right)
                std::printf("  ran %s, wrong accounts %s, unmarked sales %s\n  %s\n", ok ? "yes" : "no",
                            qUtf8Printable(wrong), qUtf8Printable(unmarked),
                            qUtf8Printable((t.prompter.texts() + t.a->lines()).join(QStringLiteral("\n  "))));
            std::fflush(stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}
