// The integration writer on 100,000 lines in 50 files (files, copies, archives and marks) beside
// its floor, the least the same work costs: a bare forward-only read of the same rows and the same
// per-file mark transactions; and beside a COPY export of the rows by psql. Rounds interleave the
// three. Arguments: lines, files, rounds.
#include "jobs/integration/filedone.h"
#include "tests/support/assistantfixture.h"
#include "vcxler/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Resident set and its peak in KiB, from /proc.
long long statusKiB(const char* key) {
    // /proc files report no size of their own, so the text is read whole and then split. The key
    // carries its colon: for "VmRSS:" a line "VmRSS:   51200 kB" is cut after the key, trimmed to
    // "51200 kB" and gives 51200.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qsizetype(strlen(key))).trimmed().split(' ').front().toLongLong();
    return -1;
}
// Writing 5 to clear_refs makes Linux lower the recorded peak (VmHWM) to the present resident
// size, so a later read shows the peak since this call and not since the process started.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The floor: the rows read once, then per file one transaction of the writer's mark statements.
double floorRun(Assistant& a) {
    QElapsedTimer t;
    t.start();
    // One target file with the sno values of its rows; firma is taken from the first row met with
    // that name.
    struct File {
        QString firma, name;
        std::vector<long long> snos;
    };
    std::vector<File> files;
    // Maps a name to its position in files, not to a pointer, because push_back may move the
    // elements.
    QHash<QString, int> index;
    {
        // The block destroys this query before the marking begins, so the read's result is not
        // held through the updates.
        QSqlQuery q(a.tables.aconn->db());
        // Set before exec so that the driver need not keep rows already passed.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select firma, dosyaadi, icerik, sno from ftpicerik where drm = 0"));
        // Rows may arrive in any order, since the select has no "order by"; the index gathers them
        // by name. Each icerik is converted to a QString and dropped, so the floor pays for
        // fetching the text too.
        while (q.next()) {
            const QString name = q.value(1).toString();
            auto it = index.find(name);
            if (it == index.end()) {
                // The size before the push_back below is the position the new entry gets, so the
                // two steps must keep this order.
                it = index.insert(name, int(files.size()));
                files.push_back({q.value(0).toString(), name, {}});
            }
            (void)q.value(2).toString();
            files[*it].snos.push_back(q.value(3).toLongLong());
        }
    }
    const std::unique_ptr<Connection> c = a.context.openOdbc(QStringLiteral("tervansys"));
    QSqlDatabase db = c->db();
    for (const File& f : files) {
        db.transaction();
        // Splits a long file's numbers into updates of at most 5000, all in the file's one
        // transaction: 12,000 rows take 5000, 5000 and 2000. The default 2000 rows per file need a
        // single update.
        for (size_t from = 0; from < f.snos.size(); from += 5000) {
            QStringList numbers;
            for (size_t i = from; i < std::min(f.snos.size(), from + 5000); ++i)
                numbers << QString::number(f.snos[i]);
            QSqlQuery q(db);
            // The sno list can be joined into the text because it holds only digits printed from
            // integers; firma and the name are bound as values.
            q.prepare(QStringLiteral(
                          "update ftpicerik set drm = 1 where firma = ? and dosyaadi = ? and drm = 0 and sno in (") +
                      numbers.join(QLatin1Char(',')) + QLatin1Char(')'));
            q.addBindValue(f.firma);
            q.addBindValue(f.name);
            q.exec();
        }
        db.commit();
    }
    return ms(t);
}

// Takes a copy, so the caller keeps its round order. An even count gives the upper middle value:
// 1, 2, 3, 4 gives 3. The vector must not be empty, which the minimum of one round ensures.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and max turns that into 1.
    const int lines = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int files = argc > 2 ? std::max(1, atoi(argv[2])) : 50;
    const int rounds = argc > 3 ? std::max(1, atoi(argv[3])) : 3;

    Station& st = Station::shared();
    const QString exportDir = st.dir() + QStringLiteral("/benchexport/");
    const QString copyDir = st.dir() + QStringLiteral("/TervanSQL/Entegre/exports/");
    // Row i goes to file i modulo the file count, and i / 7 is an integer division, so rows 7 to
    // 13 share the number 1.
    const QString fill =
        QStringLiteral(
            "DELETE FROM ftpicerik; DELETE FROM ftpparam;"
            "INSERT INTO ftpparam (otomatikkod, export, dosyayap) VALUES (57, '%1', false);"
            "INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) "
            "SELECT 'FIRMA' || (i %% 2), 'dosya' || (i %% %3) || '.csv', "
            "i || ';1;MUH;K;FIS;' || (i / 7) || ';Akaryakıt satışı ğüşiöç;E' || i || ';0;120.01.' || (i %% 900) || "
            "';06.03.2026;06.03.2026;' || (i %% 1000) || '.50;0.00;TL;', i, false, '2026-03-06' "
            "FROM generate_series(1, %2) i; ANALYZE ftpicerik;")
            .arg(exportDir)
            .arg(lines)
            .arg(files);
    // QString::arg leaves a doubled percent sign alone, so the modulo signs are halved only here,
    // after the substitutions.
    st.psql(QStringLiteral("tervansys"), QString(fill).replace(QStringLiteral("%%"), QStringLiteral("%")));
    const long long textBytes =
        st.psql(QStringLiteral("tervansys"),
                QStringLiteral("SELECT sum(length(firma) + length(dosyaadi) + length(icerik)) FROM ftpicerik"))
            .toLongLong();
    const QString copyOut = st.dir() + QStringLiteral("/benchcopy.txt");
    // Puts rows and folders back to the state before a run. The update leaves a dead version of
    // every row, which VACUUM clears so that later reads do not pay for it; VACUUM cannot run
    // inside a transaction block, hence its own call.
    auto reset = [&] {
        st.psql(QStringLiteral("tervansys"), QStringLiteral("UPDATE ftpicerik SET drm = false"));
        st.psql(QStringLiteral("tervansys"), QStringLiteral("VACUUM ftpicerik"));
        QDir(exportDir).removeRecursively();
        QDir(copyDir).removeRecursively();
        QDir().mkpath(exportDir);
    };

    std::vector<double> writerMs, floorMs, copyMs;
    std::vector<double> memory;
    bool ok = true;
    TestAssistant ta(st);
    for (int r = 0; r < rounds; ++r) {
        reset();
        QElapsedTimer t;
        t.start();
        // The export marks nothing, so the floor can follow it without another reset.
        st.psql(QStringLiteral("tervansys"),
                QStringLiteral("\\copy (SELECT icerik FROM ftpicerik WHERE NOT drm) TO '%1'").arg(copyOut));
        copyMs.push_back(ms(t));

        floorMs.push_back(floorRun(*ta.a));
        // The floor has marked rows, and the writer must start from unmarked ones again.
        reset();

        // The baseline is read before the peak is reset, and the timer restarts last, so neither
        // /proc access counts as writer time.
        const long long before = statusKiB("VmRSS:");
        resetPeak();
        t.restart();
        const bool done =
            filedoneRun(ta.a->context, ta.a->tables, ta.a->integration, ta.a->timer(QStringLiteral("filedone"))).ran();
        writerMs.push_back(ms(t));
        const long long peak = statusKiB("VmHWM:");
        // Growth over the baseline in bytes per unit of text: a rise of 10,000 KiB is 10,240,000,
        // which over a textBytes of 5,120,000 gives 2.00.
        memory.push_back(double(peak - before) * 1024.0 / double(textBytes));

        const int written = int(QDir(exportDir).entryList({QStringLiteral("*.csv")}, QDir::Files).size());
        const int archives = int(QDir(exportDir).entryList({QStringLiteral("*.zip")}, QDir::Files).size());
        const QString unmarked =
            st.psql(QStringLiteral("tervansys"), QStringLiteral("SELECT count(*) FROM ftpicerik WHERE NOT drm"));
        // One bad round keeps ok false to the end, yet the remaining rounds still run and print.
        ok = ok && done && written == files && archives == files && unmarked == QLatin1String("0");
        std::printf("round %d: writer %.0f ms (%s, %d files, %d archives, %s unmarked), floor %.0f ms, COPY %.0f ms, "
                    "writer memory %.2fx the rows' text\n",
                    r + 1, writerMs.back(), done ? "ok" : "FAILED", written, archives, qPrintable(unmarked),
                    floorMs.back(), copyMs.back(), memory.back());
    }
    const auto minOf = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("lines %d in %d files, rows' text %lld bytes\n", lines, files, textBytes);
    std::printf("writer: min %.0f ms, median %.0f ms\n", minOf(writerMs), median(writerMs));
    std::printf("floor (bare read + per-file mark transactions): min %.0f ms, median %.0f ms\n", minOf(floorMs),
                median(floorMs));
    std::printf("COPY of the same rows by psql: min %.0f ms, median %.0f ms\n", minOf(copyMs), median(copyMs));
    const double ratio = median(writerMs) / median(floorMs);
    // The largest rise of the peak: later rounds reuse what the allocator kept from earlier ones.
    const double mem = *std::max_element(memory.begin(), memory.end());
    // The two goals are only printed; the exit code depends on ok alone.
    std::printf("goal writer <= 1.15x floor: %.2fx %s\n", ratio, ratio <= 1.15 ? "yes" : "no");
    std::printf("goal memory <= 2x the rows' text (largest peak rise): %.2fx %s\n", mem, mem <= 2.0 ? "yes" : "no");
    QDir(exportDir).removeRecursively();
    return ok ? 0 : 1;
}
