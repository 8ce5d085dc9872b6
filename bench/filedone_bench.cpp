// Writes 100,000 integration lines in 50 files through the writer (files, copies, archives and the
// marks) and compares with a COPY export of the same rows by psql, and with one forward-only ODBC
// read of them. Optional arguments: lines, files.
#include "jobs/integration/filedone.h"
#include "tests/support/assistantfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int files = argc > 2 ? std::max(1, atoi(argv[2])) : 50;

    Station& st = Station::shared();
    const QString exportDir = st.dir() + QStringLiteral("/benchexport/");
    QDir().mkpath(exportDir);
    const QString fill =
        QStringLiteral("DELETE FROM ftpicerik; DELETE FROM ftpparam;"
                       "INSERT INTO ftpparam (otomatikkod, export, dosyayap) VALUES (57, '%1', false);"
                       "INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) "
                       "SELECT 'FIRMA' || (i %% 2), 'dosya' || (i %% %3) || '.csv', "
                       "i || ';1;MUH;K;FIS;' || (i / 7) || ';Akaryakıt satışı ğüşiöç;E' || i || ';0;120.01.' || (i %% 900) || "
                       "';06.03.2026;06.03.2026;' || (i %% 1000) || '.50;0.00;TL;', i, false, '2026-03-06' "
                       "FROM generate_series(1, %2) i;")
            .arg(exportDir)
            .arg(lines)
            .arg(files);
    st.psql(QStringLiteral("tervansys"), QString(fill).replace(QStringLiteral("%%"), QStringLiteral("%")));

    // COPY of the same rows, in one run of psql, to a file.
    const QString copyOut = st.dir() + QStringLiteral("/benchcopy.txt");
    QElapsedTimer t;
    t.start();
    st.psql(QStringLiteral("tervansys"),
            QStringLiteral("\\copy (SELECT icerik FROM ftpicerik WHERE NOT drm) TO '%1'").arg(copyOut));
    const double copyMs = double(t.nsecsElapsed()) / 1e6;

    TestAssistant ta(st);
    {
        // The same rows read once forward-only over ODBC: what any reader on this path pays.
        t.restart();
        QSqlQuery q(ta.a->aconn->db());
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select firma, dosyaadi, icerik, sno from ftpicerik where drm = 0"));
        long n = 0; qsizetype bytes = 0;
        while (q.next()) { ++n; bytes += q.value(2).toString().size(); }
        std::printf("forward-only ODBC read of %ld rows (%lld chars): %.0f ms\n", n, (long long)bytes, double(t.nsecsElapsed()) / 1e6);
    }
    t.restart();
    const bool ok = filedoneRun(*ta.a);
    const double writerMs = double(t.nsecsElapsed()) / 1e6;

    const int written = QDir(exportDir).entryList({QStringLiteral("*.csv")}, QDir::Files).size();
    const int archives = QDir(exportDir).entryList({QStringLiteral("*.zip")}, QDir::Files).size();
    const QString unmarked = st.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT count(*) FROM ftpicerik WHERE NOT drm"));
    std::printf("lines %d in %d files: writer %s, %.0f ms (%d files, %d archives, %s unmarked)\n", lines, files,
                ok ? "ok" : "FAILED", writerMs, written, archives, qPrintable(unmarked));
    std::printf("COPY of the same rows by psql: %.0f ms (file %lld bytes)\n", copyMs, QFileInfo(copyOut).size());
    std::printf("writer / COPY: %.1fx\n", writerMs / copyMs);
    QDir(exportDir).removeRecursively();
    return ok ? 0 : 1;
}
