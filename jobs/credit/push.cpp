#include "jobs/credit/push.h"

#include "jobs/credit/creditlog.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/pumpfactory.h"
#include "jobs/credit/report.h"
#include "jobs/credit/statements.h"
#include "jobs/jobcontext.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QSet>
#include <QSqlError>
#include <algorithm>
#include <optional>

namespace credit {
namespace {

// The limit pushed is the row's kredi.
struct Item {
    const OlkRow* row;
    Decimal pushed;
};

// Every balance is worked out before the first is pushed, so a cheque read that fails pushes
// nothing made from missing data.
Result<std::vector<Item>> balances(CreditState& s, const CompanyRead& read) {
    std::vector<Item> items;
    items.reserve(read.olk.size());
    for (const OlkRow& r : read.olk) {
        if (r.scm != 1) continue;
        const Result<Decimal> b = read.params.bkygonay ? cksnhesap(s, read.params, r.sira, r.baky) : r.baky;
        if (!b) return std::unexpected(b.error());
        Result<Decimal> pushed = shownAttempt([&] { return b->rounded(4) + r.anlik; });
        if (!pushed) return std::unexpected(pushed.error());
        items.push_back({&r, *pushed});
    }
    // The look-ups of the correction are not needed past the balances.
    s.limitByKey.reset();
    s.paperByReference.reset();
    return items;
}

QString tooWide(const OlkRow& r) {
    return QStringLiteral(" Kredi Bakiye: %1 (%2) tutarı 9999999999.99 biçimine sığmıyor, gönderilmedi.")
        .arg(r.kod.trimmed())
        .arg(r.sira);
}

// Component path: one petech call per account. A failed call or log line ends the company's push.
Result<> pushComponent(JobContext& c, const QString& firma, const CompanyRead& read, const std::vector<Item>& items,
                       const QString& logFile, QSet<long long>& pushed, std::optional<Failure>& unfit) {
    Result<std::unique_ptr<PumpData>> pump = openPumpData(c, firma);
    if (!pump) return std::unexpected(pump.error());
    for (const Item& it : items) {
        const auto statement = pushStatement(it.row->kredi, it.pushed, it.row->sira);
        if (!statement) {
            creditLine(c, Activity::Kind::Error, firma, tooWide(*it.row));
            unfit = Failure{tooWide(*it.row).trimmed()};
            continue;
        }
        // The update's answer is not examined; only a call that did not reach the automation counts.
        const Result<QByteArray> r = (*pump)->petech(read.params.ip, read.params.port, *statement);
        if (!r) return componentFailure(c, firma, r.error());
        const QString line =
            creditLogLine(creditLogStamp(c.clock.now(), StampOrder::DayFirst), it.row->kod, it.row->unvan, it.pushed);
        if (Result<> logged = appendCreditLog(logFile, line); !logged)
            return componentFailure(c, firma, logged.error());
        pushed.insert(it.row->sira);
    }
    return {};
}

// The automation's amount columns are numeric(18,2): sixteen digits before the point.
bool fitsAutomation(const Decimal& v) {
    static const Decimal limit(10000000000000000LL);
    const Decimal r = v.rounded(2);
    return r < limit && -r < limit;
}

// Direct path: the rows of ad_cari changed, then sent in one transaction, so a refused send
// pushes nothing. An account whose values the automation cannot hold is left out with its line,
// so it cannot take the company's other accounts back with it.
void changeAccounts(JobContext& c, LocalSet& set, int vmid, const QString& firma, std::vector<Item>& items,
                    std::optional<Failure>& unfit) {
    std::erase_if(items, [&](const Item& it) {
        if (fitsAutomation(it.row->kredi) && fitsAutomation(it.pushed)) return false;
        const QString line = QStringLiteral(" Kredi Bakiye: %1 (%2) tutarı pompa veritabanının numeric(18,2) alanına "
                                            "sığmıyor, gönderilmedi.")
                                 .arg(it.row->kod.trimmed())
                                 .arg(it.row->sira);
        creditLine(c, Activity::Kind::Error, firma, line);
        unfit = Failure{line.trimmed()};
        return true;
    });
    // Rows by vmid, found once: a company may have thousands of accounts.
    std::vector<std::pair<long long, int>> rowsOf; // (vmid, record), in vmid order
    for (int i = 0; i < set.recordCount(); ++i) {
        if (set.state(i) == LocalSet::State::Deleted || set.isNullAt(i, vmid)) continue;
        const Decimal v = LocalSet::numberOf(set.at(i, vmid));
        if (v == Decimal(v.toLongLong())) rowsOf.emplace_back(v.toLongLong(), i);
    }
    std::sort(rowsOf.begin(), rowsOf.end());
    for (const Item& it : items) {
        auto at = std::lower_bound(rowsOf.begin(), rowsOf.end(), std::pair{it.row->sira, -1});
        for (; at != rowsOf.end() && at->first == it.row->sira; ++at) {
            const int i = at->second;
            set.setCurrentIndex(i);
            set.setValue(QStringLiteral("chbakiye"), it.pushed);
            set.setValue(QStringLiteral("ckreditavan"), it.row->kredi);
            set.setValue(QStringLiteral("chsatilan"), Decimal());
        }
    }
}

Result<> pushDirect(JobContext& c, CreditState& s, const QString& firma, std::vector<Item> items,
                    const QString& logFile, QSet<long long>& pushed, std::optional<Failure>& unfit) {
    LocalSet* set = s.ad_cari && s.lfconn ? s.ad_cari->set() : nullptr;
    const int vmid = set ? set->fieldIndex(QStringLiteral("vmid")) : -1;
    Result<> changed = !set       ? shownFailure(QStringLiteral("ad_cari açık değil."))
                       : vmid < 0 ? shownFailure(QStringLiteral("ad_cari: vmid sütunu yok."))
                                  : shownAttempt([&] { changeAccounts(c, *set, vmid, firma, items, unfit); });
    if (!changed) {
        errorBox(c, changed.error());
        return changed;
    }

    QSqlDatabase db = s.lfconn->db();
    const bool inTransaction = ServerQuery::transaction(db);
    const auto refused = [&](const QString& what, const QString& error) {
        creditLine(c, Activity::Kind::Error, firma, what + error);
        return failed(what.trimmed() + error);
    };
    const Result<Adapter::Sent> sent = shownAttempt([&] { return s.ad_cari->send(Adapter::Scope::All, true); });
    if (!sent || !*sent) {
        if (inTransaction) ServerQuery::rollback(db);
        const QString error = sent ? s.ad_cari->sendError() : sent.error().text;
        return refused(QStringLiteral(" Kredi Bakiye pompa veritabanına gönderilemedi: "), error);
    }
    // The lines go before the commit: a log that cannot be written takes the send back, and a
    // commit that fails takes the lines back, so the log names exactly what the automation holds.
    const CreditLogMark mark(logFile);
    const QString stamp = creditLogStamp(c.clock.now(), StampOrder::MonthFirst);
    for (const Item& it : items) {
        if (Result<> logged = appendCreditLog(logFile, creditLogLine(stamp, it.row->kod, it.row->unvan, it.pushed));
            !logged) {
            if (inTransaction) {
                ServerQuery::rollback(db);
                mark.restore();
            }
            return refused(QStringLiteral(" Kredi Bakiye günlüğü yazılamadı: "), logged.error().text);
        }
    }
    if (inTransaction && !ServerQuery::commit(db)) {
        const QString error = db.lastError().text();
        ServerQuery::rollback(db);
        mark.restore();
        return refused(QStringLiteral(" Kredi Bakiye pompa veritabanına gönderilemedi: "), error);
    }
    for (const Item& it : items)
        pushed.insert(it.row->sira);
    return {};
}

// kredig = 1 in the open-account sales of the pushed accounts, sent with overwrite.
Result<> markSales(JobContext& c, CreditState& s, const QString& firma, const QSet<long long>& pushed) {
    const Result<Adapter::Sent> sent =
        !s.kposveresiye ? shownFailure(QStringLiteral("kposveresiye açık değil.")) : shownAttempt([&] {
            LocalSet& sales = s.kposveresiye->rows();
            for (sales.first(); !sales.eof(); sales.next())
                if (!sales.isNull(QStringLiteral("cari")) && pushed.contains(sales.integer(QStringLiteral("cari"))))
                    sales.setValue(QStringLiteral("kredig"), Decimal(1));
            return s.kposveresiye->send(Adapter::Scope::All, true);
        });
    if (!sent) {
        errorBox(c, sent.error());
        return std::unexpected(sent.error());
    }
    if (*sent) return {};
    const QString line = QStringLiteral(" Kredi Bakiye satış işaretleri kaydedilemedi: ") + s.kposveresiye->sendError();
    creditLine(c, Activity::Kind::Error, firma, line);
    return failed(line.trimmed());
}

} // namespace

Result<> pushCompany(JobContext& c, CreditState& s, const QString& firma, const CompanyRead& read,
                     const QString& logFile) {
    Result<std::vector<Item>> items = balances(s, read);
    if (!items) {
        errorBox(c, items.error());
        return std::unexpected(items.error());
    }
    QSet<long long> pushed;
    std::optional<Failure> unfit;
    if (Result<> done = read.params.sqlkstlm ? pushComponent(c, firma, read, *items, logFile, pushed, unfit)
                                             : pushDirect(c, s, firma, std::move(*items), logFile, pushed, unfit);
        !done)
        return done;
    if (Result<> marked = markSales(c, s, firma, pushed); !marked) return marked;
    creditLine(c, Activity::Kind::Information, firma, QStringLiteral(" Kredi Bakiye Güncellendi..."));
    if (unfit) return std::unexpected(*unfit);
    return {};
}

} // namespace credit
