// The recalculation on a large synthetic company at two sizes (half and full by default; the
// first argument scales both), against the set-based reference on a copy of the same data:
// checks both store the same balances and prints time, statements, round trips, the ratio and
// the goal lines. "--rounds N" interleaves N runs of each way and takes the best of each (5).
// "--no-ahead" reads every source on the turn's own connection when it is used.
// "--literal" also times the statements one by one; "--group N" and "--per-trip N" set the items
// of a transaction and the statements of a round trip of the folded way. "--item-reads" also times
// the per-item reads that the run replaces by one read per kind: each item's narrowed sheets,
// transfers and summaries and its two last-price functions once (the depot tests left out).
#include "jobs/recalc/dguncellestir.h"
#include "jobs/recalc/turn.h"
#include "tests/support/assistantfixture.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {
const QString source = QStringLiteral(RURADIZ_SOURCE_DIR "/bench/");

void psqlFile(const QString& db, const QString& file, const QStringList& vars = {}) {
    QStringList args{QStringLiteral("psql"), Station::shared().dir(), db,
                     QStringLiteral("-q"),   QStringLiteral("-v"),    QStringLiteral("ON_ERROR_STOP=1")};
    for (const QString& v : vars)
        args << QStringLiteral("-v") << v;
    args << QStringLiteral("-f") << source + file;
    QString out;
    if (Station::script(args, &out) != 0)
        throw std::runtime_error("psql " + file.toStdString() + " failed: " + out.toStdString());
}

QString balances(const QString& db) {
    QFile f(source + QStringLiteral("recalc_balances.sql"));
    f.open(QIODevice::ReadOnly);
    return Station::shared().psql(db, QString::fromUtf8(f.readAll()));
}

// Each timed run starts from the same state of its database: no dead rows of the run before,
// hint bits set, no checkpoint owed.
void settle(const QString& db) {
    Station& st = Station::shared();
    st.psql(db, QStringLiteral("VACUUM ANALYZE"));
    st.psql(db, QStringLiteral("CHECKPOINT"));
}

struct Measurement {
    double program = 0, reference = 0;
    RecalcCounts counts;
    bool same = true;
};

// The best of `rounds` interleaved runs of each way, so that a busy moment of the machine does
// not pass for either's speed; every program run must store the reference's balances.
Measurement measure(double scale, bool fold, const RecalcOptions& options, int rounds) {
    Station& st = Station::shared();
    const QString db = QStringLiteral("BIG_2026"), ref = QStringLiteral("BIGREF_2026");
    for (const QString& d : {db, ref})
        st.psql(QStringLiteral("master"), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(d));
    st.addCompany(db);
    psqlFile(db, QStringLiteral("recalc_company.sql"), {QStringLiteral("scale=%1").arg(scale)});
    st.psql(QStringLiteral("master"), QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(ref, db));
    st.psql(QStringLiteral("tervansys"),
            QStringLiteral("DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES "
                           "(1, 'BIG', 2026, true); UPDATE asistan SET firma = 'BIG_2026', online = true;"));

    Measurement r;
    r.program = r.reference = 1e9;
    QString referenceBalances;
    for (int round = 0; round < rounds; ++round) {
        settle(ref);
        QElapsedTimer t;
        t.start();
        psqlFile(ref, QStringLiteral("recalc_reference.sql"));
        r.reference = std::min(r.reference, t.elapsed() / 1000.0);
        if (round == 0) referenceBalances = balances(ref);

        TestAssistant ta(st);
        recalcOptions() = options;
        recalcOptions().fold = fold;
        recalcCounts() = RecalcCounts{};
        settle(db);
        t.restart();
        if (dguncellestir(ta.a->context, ta.a->tables).endingFailure())
            throw std::runtime_error("the run could not start");
        const double seconds = t.elapsed() / 1000.0;
        if (seconds < r.program) {
            r.program = seconds;
            r.counts = recalcCounts();
        }
        r.same = r.same && balances(db) == referenceBalances;
    }
    return r;
}
// Seconds and reads of the per-item reads over the database the run has just rebuilt.
std::pair<double, long long> itemReads(double scale) {
    TestAssistant ta(Station::shared());
    const std::unique_ptr<Connection> c = ta.a->context.openOdbc(QStringLiteral("BIG_2026"));
    struct Kind {
        QString letter, summaries, song, sonc, songFunction, soncFunction;
        int items;
    };
    const std::vector<Kind> kinds{
        {"A", "avstkguncel", "astksong", "astksonc", "astksongirenler", "astksoncikanlar", 10},
        {"Y", "yvstkguncel", "ystksong", "ystksonc", "ystksongirenler", "ystksoncikanlar", int(500 * scale)},
        {"E", "vvstkguncel", "fstksong", "fstksonc", "stksongirenler", "stksoncikanlar", int(5000 * scale)}};
    long long reads = 0;
    const auto read = [&](const QString& cls, const QString& arg) {
        Adapter a(cls, c->db(), {arg});
        a.fill();
        ++reads;
    };
    QElapsedTimer t;
    t.start();
    for (const Kind& k : kinds)
        for (int i = 1; i <= k.items; ++i) {
            const QString key = QString::number(i);
            read(QStringLiteral("kslsafisi"), "where LTRIM(RTRIM(stoktipi))='" + k.letter + "' and bag=" + key);
            read(k.summaries, "where aybag=" + key);
            read(QStringLiteral("kslsevk"), "where LTRIM(RTRIM(tur))='" + k.letter + "' And bag=" + key);
            read(k.song, k.songFunction + "(" + key + ")");
            read(k.sonc, k.soncFunction + "(" + key + ")");
        }
    for (int i = 1; i <= int(3000 * scale); ++i) {
        read(QStringLiteral("kslcafisi"), "where cbag=" + QString::number(i));
        read(QStringLiteral("stkghareket"), "where bag=" + QString::number(i));
    }
    return {t.elapsed() / 1000.0, reads};
}
} // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a station that fails mid-run ends the benchmark loudly.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double scale = 1.0;
    bool literal = false, perItem = false;
    int rounds = 5;
    RecalcOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLatin1(argv[i]);
        if (arg == QLatin1String("--literal"))
            literal = true;
        else if (arg == QLatin1String("--no-ahead"))
            options.readAhead = false;
        else if (arg == QLatin1String("--item-reads"))
            perItem = true;
        else if (arg == QLatin1String("--group") && i + 1 < argc)
            options.groupItems = atoi(argv[++i]);
        else if (arg == QLatin1String("--rounds") && i + 1 < argc)
            rounds = std::max(1, atoi(argv[++i]));
        else if (arg == QLatin1String("--per-trip") && i + 1 < argc)
            options.statementsPerTrip = atoi(argv[++i]);
        else
            scale = atof(argv[i]);
    }
    std::printf("items per transaction %d, statements per round trip %d\n", options.groupItems,
                options.statementsPerTrip);
    std::vector<Measurement> folded;
    for (const double s : {scale / 2, scale}) {
        for (const bool fold : literal ? std::vector<bool>{true, false} : std::vector<bool>{true}) {
            const Measurement r = measure(s, fold, options, rounds);
            std::printf("scale %.3g %-9s program %8.2f s  reference %6.2f s  ratio %6.2f  statements %8lld  "
                        "round trips %8lld  fallbacks %lld  (reads %.2f s, %.2f s of them ahead, waiting %.2f s, "
                        "sending %.2f s)  balances %s\n",
                        s, fold ? "folded" : "literal", r.program, r.reference, r.program / r.reference,
                        r.counts.statements, r.counts.roundTrips, r.counts.fallbacks, r.counts.readSeconds,
                        r.counts.aheadSeconds, r.counts.waitSeconds, r.counts.sendSeconds,
                        r.same ? "same" : "DIFFERENT");
            std::fflush(stdout);
            if (fold) folded.push_back(r);
            if (fold && perItem) {
                const auto [seconds, reads] = itemReads(s);
                std::printf("scale %.3g per-item reads %8.2f s  reads %8lld\n", s, seconds, reads);
                std::fflush(stdout);
            }
        }
    }
    std::printf("growth for twice the data: program %.2f x, reference %.2f x\n", folded[1].program / folded[0].program,
                folded[1].reference / folded[0].reference);
    const double small = folded[0].program / folded[0].reference, large = folded[1].program / folded[1].reference;
    bool same = true;
    for (const Measurement& r : folded)
        same = same && r.same;
    std::printf("goal: scale %.3g at most 1.2 x the reference (%.2f x): %s\n", scale / 2, small,
                small <= 1.2 ? "yes" : "no");
    std::printf("goal: ratio at scale %.3g no higher than at scale %.3g (%.2f x against %.2f x): %s\n", scale,
                scale / 2, large, small, large <= small ? "yes" : "no");
    std::printf("goal: identical balances in every run: %s\n", same ? "yes" : "no");
    return same ? 0 : 1;
}
