/*
 * Loads the rows a recalculation turn works from and groups them in memory by item key. A query
 * names its key column first, and one template reads it through an adapter, turns the records into
 * small structs and files them under that key; the row readers only say which columns they need
 * and how one record becomes a struct. Last prices take another path, as one SQL statement run
 * straight on the connection. The functions at the end chain these reads, and the first failure
 * stops the chain and is handed up.
 */
#include "jobs/recalc/sources.h"

#include "jobs/recalc/turn.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/serverquery.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// The columns a row reader needs; the first one the set lacks is kept to end the read with.
struct Columns {
    const LocalSet& s;
    QString source;
    mutable QString missing;
    // Gives the column's index, or a negative one when the set lacks it. The lookup does not stop
    // there, so a row reader can ask for all its columns in one go, but such an index must not
    // reach a row: complete() has to be checked first.
    int need(const QString& name) const {
        const int c = s.column(name);
        if (c < 0 && missing.isEmpty()) missing = name;
        return c;
    }
    Result<> complete() const {
        if (missing.isEmpty()) return {};
        return failed(source + QStringLiteral(": ") + missing + QStringLiteral(" alanı yok"));
    }
};

// The values of one record of a set, read without a QVariant where the set allows.
std::optional<long long> whole(const LocalSet& s, int r, int c) {
    // A null becomes no value rather than 0, so callers can tell a missing key or depot from a
    // real zero.
    if (s.isNullAt(r, c)) return std::nullopt;
    return s.numberAt(r, c).toLongLong();
}

Decimal number(const LocalSet& s, int r, int c) {
    // Makes no null test of its own; a reader that must refuse a null uses whole() for that
    // column.
    return s.numberAt(r, c);
}

QString trimmed(const LocalSet& s, int r, int c) {
    return LocalSet::textOf(s.at(r, c)).trimmed();
}

// Reads through the adapter; a failed read is shown and ends the turn, as a per-item read would.
// `rowReader` finds its columns once and gives the reader of one row.
template <class R, class RowReader> Result<ByItem<R>> readAll(Turn& t, const SourceQuery& query, RowReader rowReader) {
    // The grouping key is taken by position, so every SourceQuery must list the item's key first.
    const QString& keyColumn = query.columns.front();
    const Result<std::unique_ptr<Adapter>> adapter = t.read(query.className, query.clause, query.columns);
    if (!adapter) return std::unexpected(adapter.error());
    // A value the set cannot give as a number ends the turn as a failed read would.
    Result<Result<ByItem<R>>> rows = attempt([&]() -> Result<ByItem<R>> {
        const QString source = (*adapter)->adapterClass().source;
        const LocalSet& s = (*adapter)->rows();
        const Columns cols{s, source};
        const int key = cols.need(keyColumn);
        // The reader must be built before complete() is asked, because building it is what records
        // a missing column.
        const auto row = rowReader(cols);
        if (Result<> complete = cols.complete(); !complete) return std::unexpected(complete.error());
        ByItem<R> out;
        for (int r = 0; r < s.recordCount(); ++r) {
            // The set can still hold records marked deleted; they must not count for an item.
            if (s.state(r) == LocalSet::State::Deleted) continue;
            const std::optional<long long> k = whole(s, r, key);
            if (!k) continue; // belongs to no item: no item's read would return it
            std::optional<R> value = row(r);
            if (!value) {
                t.passedOver(source, *k);
                continue;
            }
            // Appending keeps the set's order inside each item, so an order by in the clause
            // carries over to the slice.
            out[*k].push_back(std::move(*value));
        }
        return out;
    });
    // The results are nested: the outer one holds attempt's own failure, the inner one an error
    // the lambda returned, such as a missing column.
    if (!rows) return std::unexpected(rows.error());
    return std::move(*rows);
}
} // namespace

// Only the columns the rows give: the views are wide, and the driver's time goes per value.
SourceQuery sheetsQuery(const QString& kind) {
    // Ordering by bag first keeps an item's sheets together; tarih, evrakno, depono and fiyat then
    // settle their order within it. The trims let a padded stoktipi match the bare kind.
    return {QStringLiteral("kslsafisi"),
            QStringLiteral("where LTRIM(RTRIM(stoktipi))='%1' order by bag, tarih, evrakno, depono, fiyat").arg(kind),
            {"bag", "depono", "miktar", "fiyat", "tutar"}};
}

SourceQuery transfersQuery(const QString& kind) {
    // No order is asked for, so code using these rows must not depend on their sequence within an
    // item.
    return {QStringLiteral("kslsevk"),
            QStringLiteral("where LTRIM(RTRIM(tur))='%1' And bag is not null").arg(kind),
            {"bag", "depono", "tip", "tarih", "miktar", "tutar"}};
}

SourceQuery summariesQuery(const QString& className) {
    // Dropping null keys on the server saves fetching rows that readAll would skip anyway.
    return {
        className, QStringLiteral("where aybag is not null"), {"aybag", "tankno", "ay", "tipi", "tmiktar", "tgrdeg"}};
}

SourceQuery openingsQuery() {
    return {
        QStringLiteral("kslcafisi"), QStringLiteral("where cbag is not null"), {"cbag", "tipi", "tptutar", "tpktutar"}};
}

SourceQuery movementsQuery() {
    return {QStringLiteral("stkghareket"),
            QStringLiteral("where bag is not null"),
            {"bag", "ay", "borcmu", "icinsi", "ackapa", "toptutar"}};
}

QString lastPricesStatement(const Dialect& d, const QString& function, const QString& card, const QString& key) {
    // The select order is fixed: readLastPrices takes the key, fiyat and tarih by positions 0, 1
    // and 2. The alias i is the card row and f the function's row for that card's key.
    return QStringLiteral("SELECT i.%1, f.fiyat, f.tarih FROM %2 i ").arg(key, card) +
           d.firstRowApply(function, QStringLiteral("i.") + key, QStringLiteral("f"));
}

Result<ByItem<SheetRow>> readSheets(Turn& t, const QString& kind) {
    return readAll<SheetRow>(t, sheetsQuery(kind), [](const Columns& c) {
        const int depono = c.need(QStringLiteral("depono")), miktar = c.need(QStringLiteral("miktar")),
                  fiyat = c.need(QStringLiteral("fiyat")), tutar = c.need(QStringLiteral("tutar"));
        // The set is captured by reference and the indexes by value, so the reader can outlive the
        // Columns object but not the set.
        return [&s = c.s, depono, miktar, fiyat, tutar](int r) -> std::optional<SheetRow> {
            const auto d = whole(s, r, depono);
            // Without a depot the sheet cannot be placed, so readAll reports it and leaves it out.
            if (!d) return std::nullopt;
            return SheetRow{*d, number(s, r, miktar), number(s, r, fiyat), number(s, r, tutar)};
        };
    });
}

Result<ByItem<TransferRow>> readTransfers(Turn& t, const QString& kind) {
    return readAll<TransferRow>(t, transfersQuery(kind), [](const Columns& c) {
        const int depono = c.need(QStringLiteral("depono")), tip = c.need(QStringLiteral("tip")),
                  tarih = c.need(QStringLiteral("tarih")), miktar = c.need(QStringLiteral("miktar")),
                  tutar = c.need(QStringLiteral("tutar"));
        return [&s = c.s, depono, tip, tarih, miktar, tutar](int r) -> std::optional<TransferRow> {
            const auto d = whole(s, r, depono);
            const QDateTime when = LocalSet::dateTimeOf(s.at(r, tarih));
            // Both the depot and the date are required, since the month is taken from the date: 15
            // March gives month 3.
            if (!d || !when.isValid()) return std::nullopt;
            // Only G, once trimmed, means incoming; any other text, an empty one included, counts
            // as outgoing.
            return TransferRow{*d, when.date().month(), trimmed(s, r, tip) == QLatin1String("G"), number(s, r, miktar),
                               number(s, r, tutar)};
        };
    });
}

Result<ByItem<SummaryRow>> readSummaries(Turn& t, const QString& className) {
    return readAll<SummaryRow>(t, summariesQuery(className), [](const Columns& c) {
        const int tankno = c.need(QStringLiteral("tankno")), ay = c.need(QStringLiteral("ay")),
                  tipi = c.need(QStringLiteral("tipi")), tmiktar = c.need(QStringLiteral("tmiktar")),
                  tgrdeg = c.need(QStringLiteral("tgrdeg"));
        return [&s = c.s, tankno, ay, tipi, tmiktar, tgrdeg](int r) -> std::optional<SummaryRow> {
            const auto tank = whole(s, r, tankno);
            const auto month = whole(s, r, ay);
            // Here the month is a stored number, not one derived from a date, so it needs its own
            // null test.
            if (!tank || !month) return std::nullopt;
            return SummaryRow{*tank, int(*month), trimmed(s, r, tipi) == QLatin1String("G"), number(s, r, tmiktar),
                              number(s, r, tgrdeg)};
        };
    });
}

Result<ByItem<OpeningRow>> readOpenings(Turn& t) {
    return readAll<OpeningRow>(t, openingsQuery(), [](const Columns& c) {
        const int tipi = c.need(QStringLiteral("tipi")), tptutar = c.need(QStringLiteral("tptutar")),
                  tpktutar = c.need(QStringLiteral("tpktutar"));
        return [&s = c.s, tipi, tptutar, tpktutar](int r) -> std::optional<OpeningRow> {
            // No field here is required, so a value is returned for every record and readAll
            // passes none over.
            return OpeningRow{trimmed(s, r, tipi) == QLatin1String("B"), number(s, r, tptutar), number(s, r, tpktutar)};
        };
    });
}

Result<ByItem<MovementRow>> readMovements(Turn& t) {
    return readAll<MovementRow>(t, movementsQuery(), [](const Columns& c) {
        const int ay = c.need(QStringLiteral("ay")), borcmu = c.need(QStringLiteral("borcmu")),
                  icinsi = c.need(QStringLiteral("icinsi")), ackapa = c.need(QStringLiteral("ackapa")),
                  toptutar = c.need(QStringLiteral("toptutar"));
        return [&s = c.s, ay, borcmu, icinsi, ackapa, toptutar](int r) -> std::optional<MovementRow> {
            const auto month = whole(s, r, ay);
            // Only the month is required; the two flags fall to false when their text is anything
            // but B or 1.
            if (!month) return std::nullopt;
            return MovementRow{int(*month), trimmed(s, r, borcmu) == QLatin1String("B"), trimmed(s, r, icinsi),
                               trimmed(s, r, ackapa) == QLatin1String("1"), number(s, r, toptutar)};
        };
    });
}

Result<LastPrices> readLastPrices(Turn& t, const QString& function, const QString& card, const QString& key) {
    const QString sql = lastPricesStatement(t.dialect, function, card, key);
    QElapsedTimer timer;
    timer.start();
    // Runs on every way out of the function, so the time of a failed statement is counted too, as
    // is the fetching of rows. Nanoseconds become seconds: 250000000 adds 0.25.
    const auto count = qScopeGuard([&] { t.counts().readSeconds += timer.nsecsElapsed() / 1e9; });
    ServerQuery q(t.adb.db());
    // Qt wants forward-only mode set before the statement runs; it spares caching rows that are
    // read once.
    q.setForwardOnly(true);
    // Asks the driver for numbers as text, so a price need not pass through a double on its way to
    // Decimal.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Counted before sending, so a statement that fails is a round trip too.
    ++t.counts().roundTrips;
    if (!q.execCancellable(sql)) {
        const DbError e = toDbError(q.lastError());
        t.showError(e);
        return std::unexpected(Failure::from(e));
    }
    // A price that is not a number ends the turn as a failed read would.
    return attempt([&] {
        LastPrices out;
        while (q.next()) {
            if (q.value(0).isNull()) continue;
            const QDateTime when = q.value(2).toDateTime();
            const long long k = q.value(0).toLongLong();
            // An undated row is stored as an empty entry and its price is not read; lastPriceOf
            // can then tell it from an item with no row at all. A key met twice keeps its later
            // row.
            if (!when.isValid())
                out[k] = std::nullopt;
            else
                out[k] = LastPrice{LocalSet::numberOf(q.value(1), function + QStringLiteral(".fiyat")), when.date()};
        }
        return out;
    });
}

std::optional<LastPrice> lastPriceOf(Turn& t, const LastPrices& all, const QString& function, long long key) {
    auto it = all.find(key);
    if (it == all.end()) return std::nullopt;
    // Only the undated entry is reported, and again at each lookup; an absent key is an ordinary
    // case and returns quietly.
    if (!it->second) t.passedOver(function, key);
    return it->second;
}

std::optional<LastPrice> StockSources::lastPrice(Turn& t, long long item, bool incoming) const {
    // The function name goes along only to label the message about an undated price.
    return incoming ? lastPriceOf(t, prices.lastIn, inFunction, item)
                    : lastPriceOf(t, prices.lastOut, outFunction, item);
}

Result<StockSources> readStockRows(Turn& t, const StockRead& r) {
    StockSources out;
    // The function names are set here although the prices are filled in later, because lastPrice
    // needs them for its messages.
    out.inFunction = r.inFunction;
    out.outFunction = r.outFunction;
    Result<ByItem<SheetRow>> sheets = readSheets(t, r.kind);
    if (!sheets) return std::unexpected(sheets.error());
    out.sheets = std::move(*sheets);
    Result<ByItem<SummaryRow>> rows = readSummaries(t, r.summaries);
    if (!rows) return std::unexpected(rows.error());
    out.summaries = std::move(*rows);
    Result<ByItem<TransferRow>> transfers = readTransfers(t, r.kind);
    if (!transfers) return std::unexpected(transfers.error());
    out.transfers = std::move(*transfers);
    return out;
}

Result<StockPrices> readStockPrices(Turn& t, const StockRead& r) {
    StockPrices out;
    // The incoming prices are read first; if that fails, the statement for the outgoing ones is
    // not sent.
    Result<LastPrices> lastIn = readLastPrices(t, r.inFunction, r.card, r.key);
    if (!lastIn) return std::unexpected(lastIn.error());
    out.lastIn = std::move(*lastIn);
    Result<LastPrices> lastOut = readLastPrices(t, r.outFunction, r.card, r.key);
    if (!lastOut) return std::unexpected(lastOut.error());
    out.lastOut = std::move(*lastOut);
    return out;
}

Result<StockSources> readStockSources(Turn& t, const StockRead& r) {
    return joined([&] { return readStockRows(t, r); }, [&] { return readStockPrices(t, r); });
}

Result<AccountSources> readAccountSources(Turn& t) {
    AccountSources out;
    // If the openings fail, the movements are not read and no half-filled result is returned.
    Result<ByItem<OpeningRow>> openings = readOpenings(t);
    if (!openings) return std::unexpected(openings.error());
    out.openings = std::move(*openings);
    Result<ByItem<MovementRow>> movements = readMovements(t);
    if (!movements) return std::unexpected(movements.error());
    out.movements = std::move(*movements);
    return out;
}
