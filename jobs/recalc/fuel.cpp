/*
 * Rebuilds the stock figures of the fuels: totals are zeroed, movements carrying a tank their fuel
 * does not own are moved to that fuel's first tank, and sheets, summaries and transfers are then
 * added back. fuelPhase drives this through the Turn; the text and step builders send nothing
 * themselves. The order matters: the steps add to columns and so need them zeroed first, and the
 * sources are read only after the tank correction. The first failure returned to fuelPhase ends
 * the phase.
 */
#include "jobs/recalc/fuel.h"

#include "jobs/recalc/turn.h"
#include "jobs/recalc/worksets.h"

#include <algorithm>

// dguncellestir reads ahead only the oil and goods sources. These are read on the turn, because
// the tank correction has to come before them.
StockRead fuelSources() {
    return {QStringLiteral("A"),
            QStringLiteral("avstkguncel"),
            QStringLiteral("astksongirenler"),
            QStringLiteral("astksoncikanlar"),
            QStringLiteral("ayakit"),
            QStringLiteral("asira")};
}

// No statement has a where clause, so rows of fuels outside the working set are zeroed too. The
// list holds 15 statements: two for the cards and tanks, twelve for the months, one for the period
// totals.
QStringList fuelResets() {
    QStringList out{QStringLiteral("UPDATE ayakit set dbstokdeg=0"),
                    QStringLiteral("UPDATE tank set tankdb=0,tsdurum=0,tankg=0,tankc=0")};
    for (int p = 1; p <= 12; ++p)
        out << QStringLiteral("UPDATE ayakitdonem set g%1=0,c%1=0").arg(p);
    out << QStringLiteral("UPDATE ayakitdonem set topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0");
    return out;
}

// Needs at least one tank, since the first is the target. Fuel 7 with tanks 3 and 5 gives "set
// tankno=3 where aybag=7 and tankno<>3 and tankno<>5": a movement on tank 8 goes to 3, one on 5
// stays.
QString tankCorrection(long long fuel, const std::vector<long long>& tanks) {
    QString sql = QStringLiteral("UPDATE ahareket set tankno=%1 where aybag=%2").arg(tanks.front()).arg(fuel);
    for (long long tank : tanks)
        sql += QStringLiteral(" and tankno<>%1").arg(tank);
    return sql;
}

// Builds two lists: one target row per fuel, and one row per owned tank for the NOT EXISTS test.
// Fuel 7 with tanks 3 and 5 and fuel 9 with tank 4 give targets (7,3),(9,4) and owned pairs
// (7,3),(7,5),(9,4).
QString tankCorrections(const std::vector<FuelTanks>& fuels, const Dialect& d) {
    QStringList firsts, owned;
    for (const auto& [fuel, tanks] : fuels) {
        // Only the first target row carries typed keys; later rows and the owned pairs are bare
        // numbers.
        const bool typed = firsts.isEmpty();
        const auto key = [&](long long v) {
            return typed ? d.typedValue(QString::number(v), Dialect::ValueType::Key) : QString::number(v);
        };
        firsts << QLatin1Char('(') + key(fuel) + QLatin1Char(',') + key(tanks.front()) + QLatin1Char(')');
        for (long long tank : tanks)
            owned << QLatin1Char('(') + QString::number(fuel) + QLatin1Char(',') + QString::number(tank) +
                         QLatin1Char(')');
    }
    // "tankno<>x" holds for no movement without a tank: those stay as they are.
    const QString match = QStringLiteral("ahareket.aybag=v.k0 AND ahareket.tankno IS NOT NULL AND NOT EXISTS "
                                         "(SELECT 1 FROM (VALUES ") +
                          owned.join(QLatin1Char(',')) +
                          QStringLiteral(") AS o(f,n) WHERE o.f=ahareket.aybag AND o.n=ahareket.tankno)");
    return d.updateFromValues(QStringLiteral("ahareket"), {QStringLiteral("tankno=v.k1")},
                              {QStringLiteral("k0"), QStringLiteral("k1")}, firsts, match);
}

// Only builds the steps, in the order sheets, summaries, transfers. Each amount is an increment,
// so running a program twice without the resets between would double the figures.
ItemProgram fuelProgram(long long fuel, const std::vector<long long>& tanks, const std::vector<SheetRow>& sheets,
                        const std::vector<SummaryRow>& summaries, const std::vector<TransferRow>& transfers,
                        const LastPriceOf& lastPrice) {
    ItemProgram p{QStringLiteral("ayakit ") + QString::number(fuel), {}};
    auto& steps = p.steps;
    // An upper bound: a sheet gives one or two steps, a summary two or three, a transfer two.
    steps.reserve(2 * sheets.size() + 3 * summaries.size() + 2 * transfers.size());
    const auto ownTank = [&](long long n) { return std::find(tanks.begin(), tanks.end(), n) != tanks.end(); };
    const auto tankOf = [&](long long n) {
        return std::vector<std::pair<QString, long long>>{{QStringLiteral("tsbag"), fuel},
                                                          {QStringLiteral("tsira"), n}};
    };
    const std::vector<std::pair<QString, long long>> period{{QStringLiteral("abag"), fuel}};

    for (const SheetRow& s : sheets) {
        steps.push_back(update(QStringLiteral("ayakit"), {add(QStringLiteral("dbstokdeg"), s.tutar)},
                               {{QStringLiteral("asira"), fuel}}));
        // The sheet's value counts for the fuel whatever its tank; its quantity reaches a tank
        // only when the fuel owns that tank.
        if (ownTank(s.depono))
            steps.push_back(
                update(QStringLiteral("tank"), {add(QStringLiteral("tankdb"), s.miktar)}, tankOf(s.depono)));
    }

    // The outer optional says whether the direction was asked, the inner whether a price was
    // found. A direction without a price is therefore not asked again: three incoming and two
    // outgoing summaries call lastPrice twice.
    std::optional<std::optional<LastPrice>> lastIn, lastOut; // read once per direction
    for (const SummaryRow& s : summaries) {
        const bool in = s.incoming;
        Statement month = update(QStringLiteral("ayakitdonem"),
                                 {add(monthly(in ? QStringLiteral("g") : QStringLiteral("c"), s.month), s.tmiktar),
                                  add(in ? QStringLiteral("topgiren") : QStringLiteral("topcikan"), s.tmiktar),
                                  add(in ? QStringLiteral("topgirendeg") : QStringLiteral("topcikandeg"), s.tgrdeg)},
                                 period);
        // Marks this statement alone; the tank and last-price steps of the same summary are still
        // added.
        month.refused = !validMonth(s.month);
        steps.push_back(month);
        steps.push_back(update(QStringLiteral("tank"),
                               {add(in ? QStringLiteral("tankg") : QStringLiteral("tankc"), s.tmiktar)},
                               tankOf(s.tankno)));
        auto& cached = in ? lastIn : lastOut;
        if (!cached) cached = lastPrice(in);
        // Without a price no step is added, and fuelResets does not touch these columns, so they
        // keep what they held.
        if (*cached)
            steps.push_back(
                update(QStringLiteral("ayakitdonem"),
                       {setNumber(in ? QStringLiteral("songrfyt") : QStringLiteral("sonckfyt"), (*cached)->fiyat),
                        setDate(in ? QStringLiteral("songrtrh") : QStringLiteral("soncktrh"), (*cached)->date)},
                       period));
    }

    // Transfers feed the same tank and period columns as summaries, but never set a last price.
    for (const TransferRow& s : transfers) {
        const bool in = s.incoming;
        steps.push_back(update(QStringLiteral("tank"),
                               {add(in ? QStringLiteral("tankg") : QStringLiteral("tankc"), s.miktar)},
                               tankOf(s.depono)));
        Statement month = update(QStringLiteral("ayakitdonem"),
                                 {add(monthly(in ? QStringLiteral("g") : QStringLiteral("c"), s.month), s.miktar),
                                  add(in ? QStringLiteral("topgiren") : QStringLiteral("topcikan"), s.miktar),
                                  add(in ? QStringLiteral("topgirendeg") : QStringLiteral("topcikandeg"), s.tutar)},
                                 period);
        month.refused = !validMonth(s.month);
        steps.push_back(month);
    }
    return p;
}

namespace {
// Folded, the fuels' corrections travel as one statement per constructor's worth of tanks; a
// statement the server refuses is sent again fuel by fuel.
Result<> correctTanks(Turn& t, const std::vector<FuelTanks>& fuels) {
    // At least 1, so a zero or negative option still gives a usable limit.
    const size_t per = size_t(std::max(1, recalcOptions().rowsPerConstructor));
    size_t at = 0;
    while (at < fuels.size()) {
        size_t end = at, tanks = 0;
        // The first fuel is taken whatever its size, so the loop always advances. With a limit of
        // 4 and fuels of 3, 2 and 5 tanks, each forms its own part; the last exceeds the limit and
        // goes out as a single-fuel statement.
        while (end < fuels.size() && (end == at || tanks + fuels[end].second.size() <= per))
            tanks += fuels[end++].second.size();
        const std::vector<FuelTanks> part(fuels.begin() + qsizetype(at), fuels.begin() + qsizetype(end));
        const bool together = recalcOptions().fold && tanks <= per && t.setStatement(tankCorrections(part, t.dialect));
        if (!together)
            for (const auto& [fuel, own] : part)
                if (Result<> sent = t.literal(tankCorrection(fuel, own)); !sent) return sent;
        at = end;
    }
    return {};
}
} // namespace

Result<> fuelPhase(Turn& t, const WorkingSets& ws) {
    if (Result<> reset = t.resets(fuelResets()); !reset) return reset;
    const Result<const std::vector<long long>*> fuels = ws.gncaykt.use();
    if (!fuels) return std::unexpected(fuels.error());
    // Without fuels the phase ends well here, with the resets already done.
    if ((*fuels)->empty()) return {};
    const Result<const std::vector<Tank>*> tanks = ws.gnctank.use();
    if (!tanks) return std::unexpected(tanks.error());
    std::unordered_map<long long, std::vector<long long>> tanksOf; // in the order the tanks were read
    for (const Tank& k : **tanks)
        if (k.fuel) tanksOf[*k.fuel].push_back(k.number);

    // Every fuel's movements are corrected before the summaries, which are read once for all fuels.
    std::vector<FuelTanks> corrected;
    // Fuels without tanks are left out, as both correction builders take the first tank
    // unconditionally.
    for (long long fuel : **fuels)
        if (auto it = tanksOf.find(fuel); it != tanksOf.end()) corrected.emplace_back(fuel, it->second);
    if (Result<> done = correctTanks(t, corrected); !done) return done;

    const Result<StockSources> sources = readStockSources(t, fuelSources());
    if (!sources) return std::unexpected(sources.error());
    const StockSources& src = *sources;
    // A fuel without tanks still gets its program; its sheets then add to the card only.
    static const std::vector<long long> noTanks;
    for (long long fuel : **fuels) {
        auto it = tanksOf.find(fuel);
        Result<> added = t.add(fuelProgram(fuel, it == tanksOf.end() ? noTanks : it->second, slice(src.sheets, fuel),
                                           slice(src.summaries, fuel), slice(src.transfers, fuel),
                                           [&](bool incoming) { return src.lastPrice(t, fuel, incoming); }));
        if (!added) return added;
    }
    // The outcome of the flush is the phase's own, so a failure here also keeps the oil and goods
    // phases from starting.
    return t.flush();
}
