#include "jobs/credit/gelen.h"

#include "config/connectiontext.h"
#include "jobs/assistant.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/pumpxml.h"
#include "jobs/credit/report.h"
#include "jobs/credit/statements.h"

#include <QHash>

namespace credit {
namespace {

using Slot = std::unique_ptr<Adapter> CreditState::*;

// One table in its own guarded step: an error is its own message box.
bool fillTable(Assistant& a, Connection& c, CreditState& s, Slot slot, const QString& className,
               const QStringList& arguments = {}, const QString& localName = QString()) {
    try {
        auto adapter = std::make_unique<Adapter>(className, c.db(), arguments);
        if (!localName.isEmpty()) adapter->setLocalName(localName);
        adapter->fill();
        s.*slot = std::move(adapter);
        return true;
    } catch (const DbError& e) {
        errorBox(a, e);
        return false;
    }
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
Shift lastShift(Assistant& a, LocalSet& v) {
    Shift last{a.clock.now().date(), 0};
    QDateTime best;
    bool found = false;
    for (v.first(); !v.eof(); v.next()) {
        const QDateTime t = v.dateTime(QStringLiteral("v_tarihi"));
        if (!t.isValid()) continue;
        const long long n = v.integer(QStringLiteral("v_no"));
        if (!found || t > best || (t == best && n > last.number)) {
            best = t;
            last = {t.date(), n};
            found = true;
        }
    }
    return last;
}

// A table from the component; false (reported) when the call or the answer fails.
std::unique_ptr<LocalSet> componentRead(Assistant& a, const QString& firma, PumpData& pump, const CreditParams& p,
                                        const QString& statement, const QString& name, const QStringList& needs) {
    const PumpData::Result r = pump.petech(p.ip, p.port, statement);
    QString error = r.error;
    std::unique_ptr<LocalSet> set;
    if (r.called) {
        PumpTable t = pumpXmlToLocalSet(r.xml, name);
        error = t.error;
        set = std::move(t.set);
        for (const QString& f : needs)
            if (set && !set->hasField(f)) {
                error = QStringLiteral("Pompa yanıtında '%1' sütunu yok.").arg(f);
                set.reset();
            }
    }
    if (!set) {
        creditLine(a, firma, QStringLiteral(" Kredi Bakiye: ") + error);
        dllNotice(a);
    }
    return set;
}

// chsatilan as a number: null counts 0, a truth value 1 or 0.
Decimal soldAmount(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Decimal();
    if (v.metaType().id() == QMetaType::Bool) return Decimal(v.toBool() ? 1 : 0);
    return LocalSet::numberOf(v);
}

} // namespace

Decimal ptsatishesap(CreditState& s, long long key) {
    if (!s.salesByKey) {
        const LocalSet* sales = s.ptsayacacSet ? s.ptsayacacSet.get() : s.ptsayacac ? s.ptsayacac->set() : nullptr;
        if (!sales) throw DbError(0, QStringLiteral("ptsayacac açık değil."));
        const int vmid = sales->fieldIndex(QStringLiteral("vmid"));
        const int tutar = sales->fieldIndex(QStringLiteral("tutar"));
        if (vmid < 0 || tutar < 0) throw DbError(0, QStringLiteral("ptsayacac: vmid ya da tutar sütunu yok."));
        QHash<long long, Decimal> sums;
        for (int r = 0; r < sales->recordCount(); ++r) {
            if (sales->state(r) == LocalSet::State::Deleted || sales->isNullAt(r, vmid)) continue;
            sums[LocalSet::numberOf(sales->at(r, vmid)).toLongLong()] += LocalSet::numberOf(sales->at(r, tutar));
        }
        s.salesByKey = std::move(sums);
    }
    return s.salesByKey->value(key);
}

Decimal cksnhesap(Assistant& a, const CreditParams& p, long long key, const Decimal& balance) {
    CreditState& s = creditState(a);
    if (!s.company || !s.kslceksen || !s.cari) throw DbError(0, QStringLiteral("Firma tabloları açık değil."));
    s.kceksenhar.reset();
    auto movements = std::make_unique<Adapter>(QStringLiteral("kslceksenhar"), s.company->db(),
                                               QStringList{QStringLiteral("where cbag=") + QString::number(key)});
    movements->setLocalName(QStringLiteral("kceksenhar"));
    movements->fill();
    s.kceksenhar = std::move(movements);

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
        if (it != s.paperByReference->constEnd()) sum += *it;
    }
    return correctedBalance(balance, limit, p.crkrdtvnyzd, sum);
}

CompanyRead _gelen(Assistant& a, const QString& firma, const QString& database) {
    CompanyRead out;
    CreditState& s = creditState(a);
    s.release();
    try {
        s.company = a.openOdbc(database);
    } catch (const DbError& e) {
        errorBox(a, e);
        return out;
    }
    Connection& c = *s.company;

    bool ok = fillTable(a, c, s, &CreditState::Gparam, QStringLiteral("gparam"));
    ok = fillTable(a, c, s, &CreditState::kslceksen, QStringLiteral("ceksen"), {}, QStringLiteral("kslceksen")) && ok;
    if (!ok) return out;
    try {
        out.params = readParams(s.Gparam->rows());
    } catch (const DbError& e) {
        errorBox(a, e);
        return out;
    }
    if (out.params.otosis != QLatin1String("Petech")) {
        out.outcome = CompanyRead::Outcome::NotPetech;
        return out;
    }

    ok = fillTable(a, c, s, &CreditState::crliste, QStringLiteral("crliste"), {QStringLiteral("csira")});
    ok = fillTable(a, c, s, &CreditState::cari, QStringLiteral("cari")) && ok;
    ok = fillTable(a, c, s, &CreditState::kposveresiye, QStringLiteral("kposveresiye"),
                   {QStringLiteral("where sturu<>'A' and entegre='False' and kredig=0")}) &&
         ok;
    ok = fillTable(a, c, s, &CreditState::v_liste, QStringLiteral("v_liste")) && ok;
    if (!ok) return out;

    try {
        const Shift shift = lastShift(a, s.v_liste->rows());
        const CreditParams& p = out.params;
        if (p.sqlkstlm) {
            std::unique_ptr<PumpData> pump = openPumpData(a, firma);
            if (!pump) return out;
            s.ad_cariSet = componentRead(a, firma, *pump, p, accountsStatement(), QStringLiteral("ad_cari"),
                                         {QStringLiteral("vmid"), QStringLiteral("chsatilan")});
            if (!s.ad_cariSet) return out;
            s.ptsayacacSet =
                componentRead(a, firma, *pump, p, salesStatement(shift.day, shift.number), QStringLiteral("ptsayacac"),
                              {QStringLiteral("vmid"), QStringLiteral("tutar")});
            if (!s.ptsayacacSet) return out;
        } else {
            const Credentials pumpLogin{p.srvr, p.dbuser, p.dbpass};
            try {
                s.lfconn = Connection::open(odbcForDriver(pumpLogin, QStringLiteral("pumpdata"), a.install), p.dbpass);
            } catch (const DbError& e) {
                errorBox(a, e);
                return out;
            }
            if (!fillTable(a, *s.lfconn, s, &CreditState::ptsayacac, QStringLiteral("ptsayacac"),
                           {shift.day.toString(QStringLiteral("yyyy-MM-dd")), QString::number(shift.number)}) ||
                !fillTable(a, *s.lfconn, s, &CreditState::ad_cari, QStringLiteral("ad_cari")))
                return out;
        }

        LocalSet& accounts = s.ad_cariSet ? *s.ad_cariSet : s.ad_cari->rows();
        QHash<long long, Decimal> sold;
        for (accounts.first(); !accounts.eof(); accounts.next()) {
            if (accounts.isNull(QStringLiteral("vmid"))) continue;
            const long long vmid = accounts.integer(QStringLiteral("vmid"));
            if (!sold.contains(vmid)) sold.insert(vmid, soldAmount(accounts.value(QStringLiteral("chsatilan"))));
        }

        LocalSet& list = s.crliste->rows();
        LocalSet& cari = s.cari->rows();
        QHash<long long, Decimal> limits;
        for (cari.first(); !cari.eof(); cari.next()) {
            const long long key = cari.integer(QStringLiteral("csira"));
            if (!limits.contains(key)) limits.insert(key, cari.number(QStringLiteral("kreditb")));
        }
        for (list.first(); !list.eof(); list.next()) {
            const long long kind = list.integer(QStringLiteral("ccinsi"));
            const long long key = list.integer(QStringLiteral("csira"));
            if ((kind != 2 && kind != 3) || !limits.contains(key) || limits.value(key) <= Decimal()) continue;
            OlkRow row;
            row.kod = list.value(QStringLiteral("ckodu")).toString().left(15);
            row.unvan = list.value(QStringLiteral("cunvan")).toString().left(25);
            row.kredi = limits.value(key).rounded(2);
            row.sira = key;
            row.anlik = sold.value(key).rounded(2);
            row.psatis = ptsatishesap(s, key).rounded(2);
            row.baky =
                accountBalance(list.number(QStringLiteral("tborc")), list.number(QStringLiteral("dbborc")), row.psatis,
                               list.number(QStringLiteral("talacak")), list.number(QStringLiteral("dbalacak")));
            out.olk.push_back(row);
        }
    } catch (const DbError& e) {
        errorBox(a, e);
        out.olk.clear();
        return out;
    }
    out.outcome = CompanyRead::Outcome::Ready;
    return out;
}

} // namespace credit
