#include "jobs/recalc/worksets.h"

#include "jobs/recalc/turn.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <algorithm>

namespace {
// Reads a whole table under its local name; a failure is shown and kept for the first use.
// `take` gives the set's keys, or says which field the set lacks.
template <class T, class Take>
WorkingSet<T> fillSet(Turn& t, const QString& className, const QString& localName, const QStringList& columns,
                      Take take) {
    WorkingSet<T> ws;
    // Starts out as success, so when the read throws before the callback runs, only `filled`
    // carries the failure.
    Result<> taken;
    const Result<> filled = t.shown([&] {
        Adapter adapter(className, t.adb.db());
        adapter.setLocalName(localName);
        // Every row, and only the fields the run uses.
        adapter.narrow(columns);
        // Counted before the fill, so a read that fails still counts as a round trip.
        ++t.counts().roundTrips;
        adapter.fill();
        taken = take(adapter.rows(), ws.rows);
    });
    // A missing field comes back as a Result rather than a thrown DbError, so shown() has not
    // displayed it. A failed read already had its box and gets no second one here.
    if (filled && !taken) t.showError(DbError(0, taken.error().text));
    if (!filled || !taken) {
        ws.rows.clear();
        ws.error = filled ? taken.error() : filled.error();
    }
    return ws;
}

WorkingSet<long long> keys(Turn& t, const QString& className, const QString& localName, const QString& key) {
    return fillSet<long long>(
        t, className, localName, {key}, [&](LocalSet& s, std::vector<long long>& out) -> Result<> {
            const int c = s.column(key);
            if (c < 0) return failed(className + QStringLiteral(": ") + key + QStringLiteral(" alanı yok"));
            for (int r = 0; r < s.recordCount(); ++r) {
                const QVariant& v = s.at(r, c);
                if (v.isNull())
                    t.line(QStringLiteral(" ") + className + QStringLiteral(": anahtarı olmayan satır atlandı"));
                else
                    out.push_back(LocalSet::numberOf(v).toLongLong());
            }
            // std::unique drops only neighbouring repeats, so the sort must come first: 7, 3, 7
            // becomes 3, 7, 7 and then 3, 7.
            std::sort(out.begin(), out.end());
            out.erase(std::unique(out.begin(), out.end()), out.end());
            return {};
        });
}
} // namespace

WorkingSets dgcursorac(Turn& t) {
    WorkingSets ws;
    ws.gcrt = keys(t, QStringLiteral("cari"), QStringLiteral("_gcrt"), QStringLiteral("csira"));
    ws.gncemt = keys(t, QStringLiteral("emtia"), QStringLiteral("_gncemt"), QStringLiteral("esira"));
    ws.gncyag = keys(t, QStringLiteral("yag"), QStringLiteral("_gncyag"), QStringLiteral("ysira"));
    ws.gncaykt = keys(t, QStringLiteral("ayakit"), QStringLiteral("_gncaykt"), QStringLiteral("asira"));
    ws.gnctank = fillSet<Tank>(
        t, QStringLiteral("tank"), QStringLiteral("_gnctank"), {QStringLiteral("tsbag"), QStringLiteral("tsira")},
        [&](LocalSet& s, std::vector<Tank>& out) -> Result<> {
            const int fuel = s.column(QStringLiteral("tsbag"));
            const int number = s.column(QStringLiteral("tsira"));
            if (fuel < 0 || number < 0) return failed(QStringLiteral("tank: tsbag veya tsira alanı yok"));
            for (int r = 0; r < s.recordCount(); ++r) {
                if (s.at(r, number).isNull()) {
                    t.line(QStringLiteral(" tank: anahtarı olmayan satır atlandı"));
                    continue;
                }
                Tank k;
                // A tank without a fuel is kept with `fuel` empty; only a null tsira drops the
                // row.
                if (!s.at(r, fuel).isNull()) k.fuel = LocalSet::numberOf(s.at(r, fuel)).toLongLong();
                k.number = LocalSet::numberOf(s.at(r, number)).toLongLong();
                out.push_back(k);
            }
            // Rows with equal tsira keep the order they were read in, and none are removed.
            std::stable_sort(out.begin(), out.end(), [](const Tank& x, const Tank& y) { return x.number < y.number; });
            return {};
        });
    return ws;
}
