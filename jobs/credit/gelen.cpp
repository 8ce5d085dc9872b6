/*
 * Reads one company's accounts and the pump automation's figures and joins them into the list of
 * accounts to push. _gelen drives it: it clears CreditState, opens the company's connection, loads
 * the settings and paper tables, and goes on only for the Petech automation, with the remaining
 * tables, the latest shift, the automation's sets and buildList. Those sets come through the
 * component or a second connection, as sqlkstlm says. ptsatishesap and cksnhesap work from what
 * _gelen left in CreditState, building their look-ups on first use and keeping them until they are
 * reset.
 */
#include "jobs/credit/gelen.h"

#include "config/connectiontext.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/pumpfactory.h"
#include "jobs/credit/pumpxml.h"
#include "jobs/credit/report.h"
#include "jobs/credit/statements.h"
#include "jobs/jobcontext.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/failure.h"

#include <QHash>
#include <QSqlIndex>

namespace credit {
namespace {

using Slot = std::unique_ptr<Adapter> CreditState::*;

// One table in its own guarded step: an error is its own message box. With `columns`, only
// those are read.
Result<> fillTable(JobContext& c, Connection& conn, CreditState& s, Slot slot, const QString& className,
                   const QStringList& arguments = {}, const QString& localName = QString(),
                   const QStringList& columns = {}) {
    // The slot takes the adapter only after fill() has succeeded, so a failed read never leaves a
    // half-filled adapter in the state. The local name and the column list are set first because
    // they must be in place when fill() reads.
    Result<> done = shownAttempt([&] {
        auto adapter = std::make_unique<Adapter>(className, conn.db(), arguments);
        if (!localName.isEmpty()) adapter->setLocalName(localName);
        adapter->narrow(columns);
        adapter->fill();
        s.*slot = std::move(adapter);
    });
    if (!done) errorBox(c, done.error());
    return done;
}

// The sales are written back by their stored row: read only the columns used, when the table's
// own key comes with them, so every update finds its row as a whole-row read would.
QStringList salesColumns(Connection& conn) {
    const QSqlIndex pk = conn.db().primaryIndex(QStringLiteral("posveresiye"));
    // Without a primary key the empty list makes fillTable read whole rows.
    if (pk.isEmpty()) return {};
    QStringList columns{QStringLiteral("cari"), QStringLiteral("kredig")};
    for (int i = 0; i < pk.count(); ++i)
        columns << pk.fieldName(i);
    return columns;
}

CreditParams readParams(LocalSet& g) {
    CreditParams p;
    g.first();
    p.otosis = g.text(QStringLiteral("otosis"));
    p.sqlkstlm = g.logical(QStringLiteral("sqlkstlm"));
    p.ip = g.text(QStringLiteral("ip"));
    p.port = g.text(QStringLiteral("port"));
    p.srvr = g.text(QStringLiteral("srvr"));
    p.dbuser = g.text(QStringLiteral("dbuser"));
    p.dbpass = g.text(QStringLiteral("dbpass"));
    p.bkygonay = g.logical(QStringLiteral("bkygonay"));
    p.crkrdtvnyzd = g.number(QStringLiteral("crkrdtvnyzd"));
    return p;
}

struct Shift {
    QDate day;
    long long number = 0;
};

// The row that comes last ordered by v_tarihi, then v_no; rows without a date come first.
Shift lastShift(const QDate& today, LocalSet& v) {
    // With no dated row at all, the answer stays today and shift 0.
    Shift last{today, 0};
    QDateTime best;
    bool found = false;
    for (v.first(); !v.eof(); v.next()) {
        const QDateTime t = v.dateTime(QStringLiteral("v_tarihi"));
        if (!t.isValid()) continue;
        const long long n = v.integer(QStringLiteral("v_no"));
        // The whole timestamp is compared, and the number decides only between equal ones: (1 May
        // 08:00, 2), (1 May 08:00, 3) and (30 April 20:00, 9) give 1 May, shift 3. `found` lets
        // the first dated row in whatever its number.
        if (!found || t > best || (t == best && n > last.number)) {
            best = t;
            last = {t.date(), n};
            found = true;
        }
    }
    return last;
}

// A table from the component, its answer read as it comes and only the columns `needs` kept;
// reported (line and notice) when the call or the answer fails.
Result<std::unique_ptr<LocalSet>> componentRead(JobContext& c, const QString& firma, PumpData& pump,
                                                const CreditParams& p, const QString& statement, const QString& name,
                                                const QStringList& needs) {
    // Starts as a failure, so an answer that never reaches the reader counts as failed and not as
    // an empty table.
    Result<std::unique_ptr<LocalSet>> set = failed(QString());
    const Result<> r = pump.petechStreamed(p.ip, p.port, statement,
                                           [&](QIODevice& answer) { set = pumpXmlToLocalSet(answer, name, needs); });
    // The call's own error goes first: after a broken call, `set` holds at best the consequence of
    // it.
    if (!r) return componentFailure(c, firma, r.error());
    if (!set) return componentFailure(c, firma, set.error());
    for (const QString& f : needs)
        if (!(*set)->hasField(f))
            return componentFailure(c, firma, Failure{QStringLiteral("Pompa yanıtında '%1' sütunu yok.").arg(f)});
    return set;
}

// chsatilan as a number: null counts 0, a truth value 1 or 0.
Decimal soldAmount(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Decimal();
    if (v.metaType().id() == QMetaType::Bool) return Decimal(v.toBool() ? 1 : 0);
    return LocalSet::numberOf(v);
}

// The automation's sets of the company's path: through the component, or the pump automation
// connection.
Result<> readAutomation(JobContext& c, CreditState& s, const QString& firma, const CreditParams& p,
                        const Shift& shift) {
    // Each path fills its own pair in the state: the component ptsayacacSet and ad_cariSet, the
    // connection ptsayacac and ad_cari. _gelen has released the state before, so the other pair is
    // empty, and buildList and ptsatishesap tell the path by which pair is there.
    if (p.sqlkstlm) {
        Result<std::unique_ptr<PumpData>> pump = openPumpData(c, firma);
        if (!pump) return std::unexpected(pump.error());
        auto accounts = componentRead(c, firma, **pump, p, accountsStatement(), QStringLiteral("ad_cari"),
                                      {QStringLiteral("vmid"), QStringLiteral("chsatilan")});
        if (!accounts) return std::unexpected(accounts.error());
        s.ad_cariSet = std::move(*accounts);
        auto sales = componentRead(c, firma, **pump, p, salesStatement(shift.day, shift.number),
                                   QStringLiteral("ptsayacac"), {QStringLiteral("vmid"), QStringLiteral("tutar")});
        if (!sales) return std::unexpected(sales.error());
        s.ptsayacacSet = std::move(*sales);
        return {};
    }
    const Credentials pumpLogin{p.srvr, p.dbuser, p.dbpass};
    Result<> opened = shownAttempt([&] {
        s.lfconn = Connection::open(odbcForDriver(pumpLogin, QStringLiteral("pumpdata"), c.install), p.dbpass);
    });
    if (!opened) {
        errorBox(c, opened.error());
        return opened;
    }
    // The shift goes in as text: 5 March 2024, shift 2, becomes "2024-03-05" and "2". lfconn stays
    // in the state because the adapters made here read through it.
    if (Result<> r = fillTable(c, *s.lfconn, s, &CreditState::ptsayacac, QStringLiteral("ptsayacac"),
                               {shift.day.toString(QStringLiteral("yyyy-MM-dd")), QString::number(shift.number)});
        !r)
        return r;
    // What the push compares and writes; vmid finds the stored rows.
    return fillTable(c, *s.lfconn, s, &CreditState::ad_cari, QStringLiteral("ad_cari"), {}, QString(),
                     {QStringLiteral("vmid"), QStringLiteral("chsatilan"), QStringLiteral("chbakiye"),
                      QStringLiteral("ckreditavan")});
}

// The credit list from the company's accounts and the automation's sets.
std::vector<OlkRow> buildList(CreditState& s) {
    // Joins three sources by account number: vmid in the automation's accounts, csira in cari and
    // in crliste. The first two become hashes, so crliste is walked once and its order is the
    // order of the result.
    LocalSet& accounts = s.ad_cariSet ? *s.ad_cariSet : s.ad_cari->rows();
    QHash<long long, Decimal> sold;
    for (accounts.first(); !accounts.eof(); accounts.next()) {
        if (accounts.isNull(QStringLiteral("vmid"))) continue;
        const long long vmid = accounts.integer(QStringLiteral("vmid"));
        // The first row of a vmid counts and later ones are ignored: 100 and then 40 for account
        // 17 give 100. The sales in ptsatishesap are added up instead.
        if (!sold.contains(vmid)) sold.insert(vmid, soldAmount(accounts.value(QStringLiteral("chsatilan"))));
    }

    LocalSet& list = s.crliste->rows();
    LocalSet& cari = s.cari->rows();
    QHash<long long, Decimal> limits;
    for (cari.first(); !cari.eof(); cari.next()) {
        const long long key = cari.integer(QStringLiteral("csira"));
        if (!limits.contains(key)) limits.insert(key, cari.number(QStringLiteral("kreditb")));
    }
    std::vector<OlkRow> olk;
    olk.reserve(size_t(list.count()));
    for (list.first(); !list.eof(); list.next()) {
        const long long kind = list.integer(QStringLiteral("ccinsi"));
        const long long key = list.integer(QStringLiteral("csira"));
        // An account is listed only when its kind is 2 or 3 and its first cari row has a limit
        // above zero. One missing from cari is left out.
        if ((kind != 2 && kind != 3) || !limits.contains(key) || limits.value(key) <= Decimal()) continue;
        OlkRow row;
        row.kod = list.value(QStringLiteral("ckodu")).toString().left(15);
        row.unvan = list.value(QStringLiteral("cunvan")).toString().left(25);
        row.kredi = limits.value(key).rounded(2);
        row.sira = key;
        // An account the automation does not know stays in the list, with 0 sold.
        row.anlik = sold.value(key).rounded(2);
        // The sums stand once the first look-up has made them (see _gelen).
        row.psatis = ptsatishesap(s, key).value_or(Decimal()).rounded(2);
        // The sales go in already rounded to two places, so the balance agrees with the psatis
        // kept in the row.
        row.baky =
            accountBalance(list.number(QStringLiteral("tborc")), list.number(QStringLiteral("dbborc")), row.psatis,
                           list.number(QStringLiteral("talacak")), list.number(QStringLiteral("dbalacak")));
        olk.push_back(row);
    }
    return olk;
}

} // namespace

Result<Decimal> ptsatishesap(CreditState& s, long long key) {
    // An unset optional means the sums are not built yet; an empty hash means there were no sales.
    // The one walk serves all keys, so later calls are plain look-ups. On a failure nothing is
    // stored, and the next call tries again.
    if (!s.salesByKey) {
        const LocalSet* sales = s.ptsayacacSet ? s.ptsayacacSet.get() : s.ptsayacac ? s.ptsayacac->set() : nullptr;
        if (!sales) return shownFailure(QStringLiteral("ptsayacac açık değil."));
        const int vmid = sales->fieldIndex(QStringLiteral("vmid"));
        const int tutar = sales->fieldIndex(QStringLiteral("tutar"));
        if (vmid < 0 || tutar < 0) return shownFailure(QStringLiteral("ptsayacac: vmid ya da tutar sütunu yok."));
        Result<QHash<long long, Decimal>> sums = shownAttempt([&] {
            QHash<long long, Decimal> out;
            for (int r = 0; r < sales->recordCount(); ++r) {
                // recordCount() takes in deleted records, so they are skipped here, as are sales
                // that name no account. Two live sales of 120.50 and 30 for vmid 17 give 150.50.
                if (sales->state(r) == LocalSet::State::Deleted || sales->isNullAt(r, vmid)) continue;
                out[LocalSet::numberOf(sales->at(r, vmid)).toLongLong()] += LocalSet::numberOf(sales->at(r, tutar));
            }
            return out;
        });
        if (!sums) return std::unexpected(sums.error());
        s.salesByKey = std::move(*sums);
    }
    return s.salesByKey->value(key);
}

Result<Decimal> cksnhesap(CreditState& s, const CreditParams& p, long long key, const Decimal& balance) {
    // After _gelen has stopped at another automation, kslceksen is filled but cari is not, so all
    // three are tested before use.
    if (!s.company || !s.kslceksen || !s.cari) return shownFailure(QStringLiteral("Firma tabloları açık değil."));
    return shownAttempt([&] {
        // The previous account's movements go first, so a failed read leaves kceksenhar empty
        // instead of holding another account's rows.
        s.kceksenhar.reset();
        auto movements = std::make_unique<Adapter>(QStringLiteral("kslceksenhar"), s.company->db(),
                                                   QStringList{movementsClause(key)});
        movements->setLocalName(QStringLiteral("kceksenhar"));
        movements->narrow({QStringLiteral("cbag"), QStringLiteral("referans")});
        movements->fill();
        s.kceksenhar = std::move(movements);

        // The limits and the papers are the same for the whole company, so they are built on the
        // first account and reused for the rest; only the movements are read for each account.
        // release() drops both.
        if (!s.limitByKey) {
            // The first cari row of each key, as a walk would find it.
            QHash<long long, Decimal> limits;
            LocalSet& cari = s.cari->rows();
            for (cari.first(); !cari.eof(); cari.next()) {
                const long long k = cari.integer(QStringLiteral("csira"));
                if (!limits.contains(k)) limits.insert(k, cari.number(QStringLiteral("kreditb")));
            }
            s.limitByKey = std::move(limits);
        }
        const Decimal limit = s.limitByKey->value(key);

        if (!s.paperByReference) {
            // The first paper of each reference outside the positions 3, 5 and 9.
            QHash<QString, Decimal> first;
            LocalSet& papers = s.kslceksen->rows();
            for (papers.first(); !papers.eof(); papers.next()) {
                const long long pos = papers.integer(QStringLiteral("pozkod"));
                const QString ref = papers.text(QStringLiteral("referans"));
                // The position is tested before the reference is taken, so an excluded paper does
                // not block a later one: papers of one reference at positions 5, 1 and 2 with 100,
                // 250 and 80 give 250.
                if (pos != 3 && pos != 5 && pos != 9 && !first.contains(ref))
                    first.insert(ref, papers.number(QStringLiteral("tutar")));
            }
            s.paperByReference = std::move(first);
        }

        LocalSet& moves = s.kceksenhar->rows();
        Decimal sum;
        // A paper moved several times for the account counts once per movement.
        for (moves.first(); !moves.eof(); moves.next()) {
            if (moves.integer(QStringLiteral("cbag")) != key) continue;
            const auto it = s.paperByReference->constFind(moves.text(QStringLiteral("referans")));
            // Two movements of a 250 paper add 500; a movement whose reference has no counting
            // paper adds nothing.
            if (it != s.paperByReference->constEnd()) sum += *it;
        }
        return correctedBalance(balance, limit, p.crkrdtvnyzd, sum);
    });
}

Result<CompanyRead> _gelen(JobContext& c, CreditState& s, const QString& firma, const QString& database) {
    // Must come first: limitByKey and paperByReference outlive a company's push, and the next
    // company's look-ups would be answered from them.
    s.release();
    Result<> opened = shownAttempt([&] { s.company = c.openOdbc(database); });
    if (!opened) {
        errorBox(c, opened.error());
        return std::unexpected(opened.error());
    }
    // This reference points into s.company, so the state must not be released while the steps
    // below use it.
    Connection& conn = *s.company;

    // Each table its own step: both are tried, each failure its own box.
    const Result<> gparam = fillTable(c, conn, s, &CreditState::Gparam, QStringLiteral("gparam"));
    const Result<> papers =
        fillTable(c, conn, s, &CreditState::kslceksen, QStringLiteral("ceksen"), {}, QStringLiteral("kslceksen"),
                  {QStringLiteral("referans"), QStringLiteral("pozkod"), QStringLiteral("tutar")});
    if (!gparam) return std::unexpected(gparam.error());
    if (!papers) return std::unexpected(papers.error());
    CompanyRead out;
    Result<CreditParams> params = shownAttempt([&] { return readParams(s.Gparam->rows()); });
    if (!params) {
        errorBox(c, params.error());
        return std::unexpected(params.error());
    }
    out.params = *params;
    // For another automation the read succeeds with an empty list, and the caller then pushes
    // nothing. The comparison is exact, upper and lower case included.
    if (out.params.otosis != QLatin1String("Petech")) return out;

    // Braced initialisers run from left to right, so all four tables are tried in this order even
    // when one fails. Each failure shows its own box, and the first one is returned.
    const Result<> steps[] = {
        fillTable(c, conn, s, &CreditState::crliste, QStringLiteral("crliste"), {QStringLiteral("csira")}, QString(),
                  {QStringLiteral("csira"), QStringLiteral("ccinsi"), QStringLiteral("ckodu"), QStringLiteral("cunvan"),
                   QStringLiteral("tborc"), QStringLiteral("dbborc"), QStringLiteral("talacak"),
                   QStringLiteral("dbalacak")}),
        fillTable(c, conn, s, &CreditState::cari, QStringLiteral("cari"), {}, QString(),
                  {QStringLiteral("csira"), QStringLiteral("kreditb")}),
        fillTable(c, conn, s, &CreditState::kposveresiye, QStringLiteral("kposveresiye"), {openSalesClause()},
                  QString(), salesColumns(conn)),
        fillTable(c, conn, s, &CreditState::v_liste, QStringLiteral("v_liste")),
    };
    for (const Result<>& r : steps)
        if (!r) return std::unexpected(r.error());

    Result<Shift> shift = shownAttempt([&] { return lastShift(c.clock.now().date(), s.v_liste->rows()); });
    if (!shift) {
        errorBox(c, shift.error());
        return std::unexpected(shift.error());
    }
    if (Result<> r = readAutomation(c, s, firma, out.params, *shift); !r) return std::unexpected(r.error());
    // The first look-up makes the sums the list's look-ups then find.
    const Result<Decimal> sums = ptsatishesap(s, 0);
    // ptsatishesap shows no box itself, so its failure is carried into `olk` and reported by the
    // same branch as an error in buildList. Key 0 above only starts the summing; its value is not
    // used.
    Result<std::vector<OlkRow>> olk =
        sums ? shownAttempt([&] { return buildList(s); }) : Result<std::vector<OlkRow>>(std::unexpected(sums.error()));
    if (!olk) {
        errorBox(c, olk.error());
        return std::unexpected(olk.error());
    }
    out.olk = std::move(*olk);
    // The sums are in the list now.
    s.salesByKey.reset();
    // The automation's sets stay open, so another ptsatishesap call would build the sums again
    // from them.
    return out;
}

} // namespace credit
