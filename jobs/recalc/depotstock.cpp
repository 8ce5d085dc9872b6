/*
 * Rebuilds the stock figures of oil and goods items through one routine that takes its table and
 * column names from a DepotKind. depotPhase sends the kind's resets, gets the sources from the
 * read-ahead or on the turn, has depotProgram turn each item's rows into steps, and flushes at the
 * end. The resets must go first, because most steps add to columns that they set to zero.
 */
#include "jobs/recalc/depotstock.h"

#include "jobs/recalc/ahead.h"
#include "jobs/recalc/turn.h"
#include "jobs/recalc/worksets.h"

namespace {
// Gives 15 statements: the card, the depot, one per month and the totals. For p = 3 and yagdonem
// the month's statement is "UPDATE yagdonem set g3=0,c3=0".
QStringList resets(const QString& card, const QString& depot, const QString& period, const QString& tops) {
    QStringList out{card, depot};
    for (int p = 1; p <= 12; ++p)
        out << QStringLiteral("UPDATE %1 set g%2=0,c%2=0").arg(period).arg(p);
    out << tops;
    return out;
}

Result<> depotPhase(Turn& t, const DepotKind& k, const WorkingSet<long long>& set) {
    if (Result<> reset = t.resets(k.resets); !reset) return reset;
    const Result<const std::vector<long long>*> items = set.use();
    if (!items) return std::unexpected(items.error());
    // The resets have gone out by now, so an empty working set still leaves the figures at zero;
    // only the reads are saved.
    if ((*items)->empty()) return {};
    // t.ahead is null when reading ahead is switched off; both ways give the same sources.
    const Result<StockSources> sources = t.ahead ? t.ahead->stock(t, k.sources()) : readStockSources(t, k.sources());
    if (!sources) return std::unexpected(sources.error());
    const StockSources& src = *sources;
    for (long long item : **items) {
        Result<> added =
            t.add(depotProgram(k, item, slice(src.sheets, item), slice(src.summaries, item), slice(src.transfers, item),
                               [&](bool in) { return src.lastPrice(t, item, in); }));
        if (!added) return added;
    }
    return t.flush();
}
} // namespace

StockRead DepotKind::sources() const {
    return {kind, summaries, songFunction, soncFunction, card, cardKey};
}

const DepotKind& oilKind() {
    // The values are positional and must follow the field order of DepotKind; most are strings, so
    // two swapped ones would still compile. "ybag" stands twice because the period and the depot
    // table each name their item column.
    static const DepotKind k{
        QStringLiteral("Y"),
        QStringLiteral("yag"),
        QStringLiteral("ysira"),
        false,
        QStringLiteral("yagdonem"),
        QStringLiteral("ybag"),
        QStringLiteral("topgirendeg"),
        QStringLiteral("topcikandeg"),
        QStringLiteral("yagdepo"),
        QStringLiteral("ybag"),
        QStringLiteral("yvstkguncel"),
        QStringLiteral("ystksong"),
        QStringLiteral("ystksongirenler"),
        QStringLiteral("ystksonc"),
        QStringLiteral("ystksoncikanlar"),
        resets(QStringLiteral("UPDATE yag set dbstok=0,dbalis=0"),
               QStringLiteral("UPDATE yagdepo set dnbasi=0,miktar=0,giris=0,ckis=0"), QStringLiteral("yagdonem"),
               QStringLiteral("UPDATE yagdonem set topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0"))};
    return k;
}

const DepotKind& goodsKind() {
    // The true is cardValue: depotProgram then adds to dbdegeri too, which is why this card reset
    // zeroes that column and the oil one does not.
    static const DepotKind k{
        QStringLiteral("E"),
        QStringLiteral("emtia"),
        QStringLiteral("esira"),
        true,
        QStringLiteral("emtiadonem"),
        QStringLiteral("ebag"),
        QStringLiteral("topgrdeg"),
        QStringLiteral("topckdeg"),
        QStringLiteral("emtiadepo"),
        QStringLiteral("ebag"),
        QStringLiteral("vvstkguncel"),
        QStringLiteral("fstksong"),
        QStringLiteral("stksongirenler"),
        QStringLiteral("fstksonc"),
        QStringLiteral("stksoncikanlar"),
        resets(QStringLiteral("UPDATE emtia set dbstok=0,dbdegeri=0,dbalis=0"),
               QStringLiteral("UPDATE emtiadepo set dnbasi=0,giris=0,ckis=0,miktar=0"), QStringLiteral("emtiadonem"),
               QStringLiteral("UPDATE emtiadonem set topgiren=0,topcikan=0,topgrdeg=0,topckdeg=0"))};
    return k;
}

ItemProgram depotProgram(const DepotKind& k, long long item, const std::vector<SheetRow>& sheets,
                         const std::vector<SummaryRow>& summaries, const std::vector<TransferRow>& transfers,
                         const LastPriceOf& lastPrice) {
    ItemProgram p{k.card + QLatin1Char(' ') + QString::number(item), {}};
    auto& steps = p.steps;
    // An upper bound: 2 sheets, 3 summaries and 1 transfer give at most 4 + 9 + 2 = 15 steps. A
    // summary whose direction has no last price gives two steps instead of three.
    steps.reserve(2 * sheets.size() + 3 * summaries.size() + 2 * transfers.size());
    const std::vector<std::pair<QString, long long>> card{{k.cardKey, item}}, period{{k.periodItem, item}};
    const auto depotStep = [&](long long depot, const QString& column, const Decimal& v) {
        DepotStep d{k.depot, k.depotItem, item, depot, column, carried(v), !fitsPicture(v)};
        steps.push_back(d);
    };

    for (const SheetRow& s : sheets) {
        std::vector<Assign> set{add(QStringLiteral("dbstok"), s.miktar)};
        if (k.cardValue) set.push_back(add(QStringLiteral("dbdegeri"), s.tutar));
        // Set, not added: the last sheet wins. Sheets priced 10 and then 12 leave 12, so the rows
        // must stay in the date order in which readSheets fetched them.
        set.push_back(setNumber(QStringLiteral("dbalis"), s.fiyat));
        steps.push_back(update(k.card, set, card));
        depotStep(s.depono, QStringLiteral("dnbasi"), s.miktar);
    }

    // The outer optional tells whether the price was asked for, the inner one whether there is
    // any. Each direction is thus asked once per item, and a passed-over price is not reported
    // again for every summary row.
    std::optional<std::optional<LastPrice>> lastIn, lastOut;
    for (const SummaryRow& s : summaries) {
        const bool in = s.incoming;
        Statement month = update(k.period,
                                 {add(monthly(in ? QStringLiteral("g") : QStringLiteral("c"), s.month), s.tmiktar),
                                  add(in ? QStringLiteral("topgiren") : QStringLiteral("topcikan"), s.tmiktar),
                                  add(in ? k.inValue : k.outValue, s.tgrdeg)},
                                 period);
        // Period columns exist for months 1 to 12 only. The step stays in its place in the program
        // but is marked refused when the month lies outside them.
        month.refused = !validMonth(s.month);
        steps.push_back(month);
        auto& cached = in ? lastIn : lastOut;
        if (!cached) cached = lastPrice(in);
        if (*cached)
            steps.push_back(
                update(k.period,
                       {setNumber(in ? QStringLiteral("songrfyt") : QStringLiteral("sonckfyt"), (*cached)->fiyat),
                        setDate(in ? QStringLiteral("songrtrh") : QStringLiteral("soncktrh"), (*cached)->date)},
                       period));
        depotStep(s.tankno, in ? QStringLiteral("giris") : QStringLiteral("ckis"), s.tmiktar);
    }

    // An incoming transfer of 50 in month 3 adds 50 to giris of its depot, then 50 to g3 and
    // topgiren and its tutar to the incoming value column. Transfers leave the last prices alone.
    for (const TransferRow& s : transfers) {
        const bool in = s.incoming;
        depotStep(s.depono, in ? QStringLiteral("giris") : QStringLiteral("ckis"), s.miktar);
        Statement month = update(k.period,
                                 {add(monthly(in ? QStringLiteral("g") : QStringLiteral("c"), s.month), s.miktar),
                                  add(in ? QStringLiteral("topgiren") : QStringLiteral("topcikan"), s.miktar),
                                  add(in ? k.inValue : k.outValue, s.tutar)},
                                 period);
        month.refused = !validMonth(s.month);
        steps.push_back(month);
    }
    return p;
}

Result<> oilPhase(Turn& t, const WorkingSets& ws) {
    return depotPhase(t, oilKind(), ws.gncyag);
}
Result<> goodsPhase(Turn& t, const WorkingSets& ws) {
    return depotPhase(t, goodsKind(), ws.gncemt);
}
