/*
 * Rebuilds the debit and credit totals of the accounts: the resets set them to zero, then a
 * program of updates for each account adds its opening sheets and movement summaries. The updates
 * only add to what is there, so without the resets before them a second run would count everything
 * twice. accountPhase drives the order, and accountProgram builds the statements without touching
 * the database.
 */
#include "jobs/recalc/accounts.h"

#include "jobs/recalc/ahead.h"
#include "jobs/recalc/turn.h"
#include "jobs/recalc/worksets.h"

namespace {
// The debit and credit columns a document kind feeds; none for a kind outside the table.
std::optional<std::pair<QString, QString>> kindColumns(const QString& kind) {
    if (kind == QLatin1String("D")) return std::pair{QStringLiteral("dekborc"), QStringLiteral("dekalacak")};
    if (kind == QLatin1String("S")) return std::pair{QStringLiteral("senborc"), QStringLiteral("senalacak")};
    if (kind == QLatin1String("N")) return std::pair{QStringLiteral("nakborc"), QStringLiteral("nakalacak")};
    // T and V feed the same columns here, but only T also gets the opposite entry in them when it
    // is not closed.
    if (kind == QLatin1String("T") || kind == QLatin1String("V"))
        return std::pair{QStringLiteral("fatborc"), QStringLiteral("fatalacak")};
    if (kind == QLatin1String("C")) return std::pair{QStringLiteral("cekborc"), QStringLiteral("cekalacak")};
    return std::nullopt;
}
} // namespace

QStringList accountResets() {
    QStringList out;
    // One statement for each month; i = 3 gives btut3=0,atut3=0.
    for (int i = 1; i <= 12; ++i)
        out << QStringLiteral("UPDATE caridonem set btut%1=0,atut%1=0").arg(i);
    out << QStringLiteral("UPDATE carihesap set dekborc=0,dekalacak=0,senborc=0,senalacak=0,nakborc=0,nakalacak=0,"
                          "fatborc=0,fatalacak=0,cekborc=0,cekalacak=0,tborc=0,talacak=0")
        << QStringLiteral("UPDATE cari set dbborc=0,dbalacak=0,dbbkur=0,dbakur=0");
    return out;
}

ItemProgram accountProgram(long long account, const std::vector<OpeningRow>& openings,
                           const std::vector<MovementRow>& movements) {
    ItemProgram p{QStringLiteral("cari ") + QString::number(account), {}};
    auto& steps = p.steps;
    // A movement makes at most five updates: month, kind and total, and the two opposite entries
    // when it is not closed.
    steps.reserve(openings.size() + 5 * movements.size());
    for (const OpeningRow& o : openings) {
        if (o.debit)
            steps.push_back(
                update(QStringLiteral("cari"),
                       {add(QStringLiteral("dbborc"), o.tptutar), add(QStringLiteral("dbbkur"), o.tpktutar)},
                       {{QStringLiteral("csira"), account}}));
        else
            steps.push_back(
                update(QStringLiteral("cari"),
                       {add(QStringLiteral("dbalacak"), o.tptutar), add(QStringLiteral("dbakur"), o.tpktutar)},
                       {{QStringLiteral("csira"), account}}));
    }
    const std::vector<std::pair<QString, long long>> row{{QStringLiteral("crbag"), account}};
    const auto hesap = [&](const QString& column, const Decimal& v) {
        steps.push_back(update(QStringLiteral("carihesap"), {add(column, v)}, row));
    };
    // A debit T of 100 in month 3 that is not closed adds 100 to btut3, fatborc and tborc, then
    // 100 to talacak and fatalacak, so both pairs balance out. The same movement closed stops
    // after the first three. A kind outside the table still counts in the month and the totals.
    for (const MovementRow& m : movements) {
        const bool debit = m.debit;
        Statement month =
            update(QStringLiteral("caridonem"),
                   {add(monthly(debit ? QStringLiteral("btut") : QStringLiteral("atut"), m.month), m.toptutar)}, row);
        // A month that is not valid keeps its statement in the program, marked refused; the
        // movement's other updates are still added.
        month.refused = !validMonth(m.month);
        steps.push_back(month);
        if (const auto cols = kindColumns(m.kind)) hesap(debit ? cols->first : cols->second, m.toptutar);
        hesap(debit ? QStringLiteral("tborc") : QStringLiteral("talacak"), m.toptutar);
        if (!m.closed) hesap(debit ? QStringLiteral("talacak") : QStringLiteral("tborc"), m.toptutar);
        if (m.kind == QLatin1String("T") && !m.closed)
            hesap(debit ? QStringLiteral("fatalacak") : QStringLiteral("fatborc"), m.toptutar);
    }
    return p;
}

// The resets come before the account list is looked at, so an empty list still has the totals
// cleared. Sources come from the read-ahead when the turn has one, otherwise they are read now. An
// error at one step returns at once, and flush is reached only after every account's program was
// added.
Result<> accountPhase(Turn& t, const WorkingSets& ws) {
    if (Result<> reset = t.resets(accountResets()); !reset) return reset;
    const Result<const std::vector<long long>*> accounts = ws.gcrt.use();
    if (!accounts) return std::unexpected(accounts.error());
    if ((*accounts)->empty()) return {};
    const Result<AccountSources> sources = t.ahead ? t.ahead->accounts(t) : readAccountSources(t);
    if (!sources) return std::unexpected(sources.error());
    for (long long account : **accounts)
        if (Result<> added =
                t.add(accountProgram(account, slice(sources->openings, account), slice(sources->movements, account)));
            !added)
            return added;
    return t.flush();
}
