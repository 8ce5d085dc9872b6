#pragma once

#include "config/result.h"
#include "vcxler/decimal.h"
#include "vcxler/dialect.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <unordered_map>
#include <vector>

class Turn;

// The source rows of a kind, read once per turn and sliced by item: each slice holds the rows
// the item's own narrowed read would give, in the same order. Rows lacking a number the
// statements need are passed over with a line.
template <class R> using ByItem = std::unordered_map<long long, std::vector<R>>;

template <class R> const std::vector<R>& slice(const ByItem<R>& all, long long key) {
    static const std::vector<R> none;
    auto it = all.find(key);
    return it == all.end() ? none : it->second;
}

struct SheetRow {
    long long depono = 0;
    Decimal miktar, fiyat, tutar;
};
struct SummaryRow {
    long long tankno = 0;
    int month = 0;
    bool incoming = false;
    Decimal tmiktar, tgrdeg;
};
struct TransferRow {
    long long depono = 0;
    int month = 0;
    bool incoming = false;
    Decimal miktar, tutar;
};
struct OpeningRow {
    bool debit = false;
    Decimal tptutar, tpktutar;
};
struct MovementRow {
    int month = 0;
    bool debit = false;
    QString kind;        // icinsi, trimmed
    bool closed = false; // ackapa "1"
    Decimal toptutar;
};
struct LastPrice {
    Decimal fiyat;
    QDate date;
};

// What a source read asks for: the adapter class, its clause, and the columns read (the item's key first).
struct SourceQuery {
    QString className, clause;
    QStringList columns;
};
SourceQuery sheetsQuery(const QString& kind);
SourceQuery transfersQuery(const QString& kind);
SourceQuery summariesQuery(const QString& className);
SourceQuery openingsQuery();
SourceQuery movementsQuery();
// Every card's key with the first row of its last-price function.
QString lastPricesStatement(const Dialect& d, const QString& function, const QString& card, const QString& key);

// kslsafisi for the kind 'A', 'Y' or 'E', in a fixed order so the sheet read last is the same every run.
Result<ByItem<SheetRow>> readSheets(Turn& t, const QString& kind);
// kslsevk for the kind.
Result<ByItem<TransferRow>> readTransfers(Turn& t, const QString& kind);
// avstkguncel, yvstkguncel or vvstkguncel.
Result<ByItem<SummaryRow>> readSummaries(Turn& t, const QString& className);
Result<ByItem<OpeningRow>> readOpenings(Turn& t);   // kslcafisi
Result<ByItem<MovementRow>> readMovements(Turn& t); // stkghareket
// The first row of a last-price function for every item of its card table, read in one statement
// (the function's result depends only on the item). A first row without a date is held as none.
using LastPrices = std::unordered_map<long long, std::optional<LastPrice>>;
Result<LastPrices> readLastPrices(Turn& t, const QString& function, const QString& card, const QString& key);
// The item's entry: none without a row; a row without a date is passed over with a line.
std::optional<LastPrice> lastPriceOf(Turn& t, const LastPrices& all, const QString& function, long long key);

// The last prices of every item of a stock kind, in and out.
struct StockPrices {
    LastPrices lastIn, lastOut;
};

// The source rows of one stock kind, in the order its phase reads them.
struct StockSources {
    ByItem<SheetRow> sheets;
    ByItem<SummaryRow> summaries;
    ByItem<TransferRow> transfers;
    QString inFunction, outFunction; // the last-price functions
    StockPrices prices;
    // The first row of the item's last-price function for the direction.
    std::optional<LastPrice> lastPrice(Turn& t, long long item, bool incoming) const;
};
// What to read for one stock kind.
struct StockRead {
    QString kind;                    // 'A', 'Y' or 'E'
    QString summaries;               // the summaries' adapter
    QString inFunction, outFunction; // the last-price functions
    QString card, key;               // the card table and its key
};
Result<StockSources> readStockSources(Turn& t, const StockRead& r);
// Its two halves, as they are read ahead apart: the sheets, summaries and transfers (the
// functions named, no prices), and the last prices.
Result<StockSources> readStockRows(Turn& t, const StockRead& r);
Result<StockPrices> readStockPrices(Turn& t, const StockRead& r);
// The two halves as one: the prices are asked for only when the rows came, so a failure of the rows
// comes before anything of the prices, as in one read.
template <class Rows, class Prices> Result<StockSources> joined(Rows rows, Prices prices) {
    Result<StockSources> out = rows();
    if (!out) return out;
    Result<StockPrices> p = prices();
    if (!p) return std::unexpected(p.error());
    out->prices = std::move(*p);
    return out;
}

// The source rows of the account phase.
struct AccountSources {
    ByItem<OpeningRow> openings;
    ByItem<MovementRow> movements;
};
Result<AccountSources> readAccountSources(Turn& t);
