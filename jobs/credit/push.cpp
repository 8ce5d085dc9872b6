#include "jobs/credit/push.h"

#include "jobs/assistant.h"
#include "jobs/credit/creditlog.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/report.h"
#include "jobs/credit/statements.h"

#include <QSet>

namespace credit {
namespace {

struct Item {
    const OlkRow* row;
    Decimal limit;
    Decimal pushed;
};

// Every balance is worked out before the first is pushed, so a cheque read that fails pushes
// nothing made from missing data.
std::vector<Item> balances(Assistant& a, const CompanyRead& read) {
    std::vector<Item> items;
    for (const OlkRow& r : read.olk) {
        if (r.scm != 1) continue;
        Decimal b = read.params.bkygonay ? cksnhesap(a, read.params, r.sira, r.baky) : r.baky;
        b = b.rounded(4);
        items.push_back({&r, r.kredi, b + r.anlik});
    }
    return items;
}

QString tooWide(const OlkRow& r) {
    return QStringLiteral(" Kredi Bakiye: %1 (%2) tutarı 9999999999.99 biçimine sığmıyor, gönderilmedi.")
        .arg(r.kod.trimmed())
        .arg(r.sira);
}

// Component path: one petech call per account. A failed call or log line ends the company's push.
bool pushComponent(Assistant& a, const QString& firma, const CompanyRead& read, const std::vector<Item>& items,
                   const QString& logFile, QSet<long long>& pushed, bool& allFit) {
    std::unique_ptr<PumpData> pump = openPumpData(a, firma);
    if (!pump) return false;
    for (const Item& it : items) {
        const auto statement = pushStatement(it.limit, it.pushed, it.row->sira);
        if (!statement) {
            creditLine(a, firma, tooWide(*it.row));
            allFit = false;
            continue;
        }
        // The update's answer is not examined; only a call that did not reach the automation counts.
        const PumpData::Result r = pump->petech(read.params.ip, read.params.port, *statement);
        QString error = r.error;
        if (r.called) {
            const QString line = creditLogLine(creditLogStamp(a.clock.now(), StampOrder::DayFirst), it.row->kod,
                                               it.row->unvan, it.pushed);
            if (appendCreditLog(logFile, line, &error)) {
                pushed.insert(it.row->sira);
                continue;
            }
        }
        creditLine(a, firma, QStringLiteral(" Kredi Bakiye: ") + error);
        dllNotice(a);
        return false;
    }
    return true;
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
bool pushDirect(Assistant& a, const QString& firma, std::vector<Item> items, const QString& logFile,
                QSet<long long>& pushed, bool& allFit) {
    CreditState& s = creditState(a);
    if (!s.ad_cari || !s.lfconn) throw DbError(0, QStringLiteral("ad_cari açık değil."));
    LocalSet& set = s.ad_cari->rows();
    const int vmid = set.fieldIndex(QStringLiteral("vmid"));
    if (vmid < 0) throw DbError(0, QStringLiteral("ad_cari: vmid sütunu yok."));
    std::erase_if(items, [&](const Item& it) {
        if (fitsAutomation(it.limit) && fitsAutomation(it.pushed)) return false;
        creditLine(a, firma,
                   QStringLiteral(" Kredi Bakiye: %1 (%2) tutarı pompa veritabanının numeric(18,2) alanına "
                                  "sığmıyor, gönderilmedi.")
                       .arg(it.row->kod.trimmed())
                       .arg(it.row->sira));
        allFit = false;
        return true;
    });
    // Rows by vmid, found once: a company may have thousands of accounts.
    QHash<long long, QList<int>> rowsOf;
    for (int i = 0; i < set.recordCount(); ++i) {
        if (set.state(i) == LocalSet::State::Deleted || set.isNullAt(i, vmid)) continue;
        const Decimal v = LocalSet::numberOf(set.at(i, vmid));
        if (v == Decimal(v.toLongLong())) rowsOf[v.toLongLong()].append(i);
    }
    for (const Item& it : items) {
        for (const int i : rowsOf.value(it.row->sira)) {
            set.setCurrentIndex(i);
            set.setValue(QStringLiteral("chbakiye"), it.pushed);
            set.setValue(QStringLiteral("ckreditavan"), it.limit);
            set.setValue(QStringLiteral("chsatilan"), Decimal());
        }
    }

    QSqlDatabase db = s.lfconn->db();
    const bool inTransaction = db.transaction();
    bool sent = false;
    QString error;
    try {
        sent = s.ad_cari->send(Adapter::Scope::All, true);
        error = s.ad_cari->sendError();
    } catch (const DbError& e) {
        error = e.display();
    }
    if (!sent) {
        if (inTransaction) db.rollback();
        creditLine(a, firma, QStringLiteral(" Kredi Bakiye pompa veritabanına gönderilemedi: ") + error);
        return false;
    }
    // The lines go before the commit: a log that cannot be written takes the send back, and a
    // commit that fails takes the lines back, so the log names exactly what the automation holds.
    const CreditLogMark mark(logFile);
    const QString stamp = creditLogStamp(a.clock.now(), StampOrder::MonthFirst);
    for (const Item& it : items) {
        if (!appendCreditLog(logFile, creditLogLine(stamp, it.row->kod, it.row->unvan, it.pushed), &error)) {
            if (inTransaction) {
                db.rollback();
                mark.restore();
            }
            creditLine(a, firma, QStringLiteral(" Kredi Bakiye günlüğü yazılamadı: ") + error);
            return false;
        }
    }
    if (inTransaction && !db.commit()) {
        error = db.lastError().text();
        db.rollback();
        mark.restore();
        creditLine(a, firma, QStringLiteral(" Kredi Bakiye pompa veritabanına gönderilemedi: ") + error);
        return false;
    }
    for (const Item& it : items)
        pushed.insert(it.row->sira);
    return true;
}

// kredig = 1 in the open-account sales of the pushed accounts, sent with overwrite.
bool markSales(Assistant& a, const QString& firma, const QSet<long long>& pushed) {
    CreditState& s = creditState(a);
    if (!s.kposveresiye) throw DbError(0, QStringLiteral("kposveresiye açık değil."));
    LocalSet& sales = s.kposveresiye->rows();
    for (sales.first(); !sales.eof(); sales.next())
        if (!sales.isNull(QStringLiteral("cari")) && pushed.contains(sales.integer(QStringLiteral("cari"))))
            sales.setValue(QStringLiteral("kredig"), Decimal(1));
    if (s.kposveresiye->send(Adapter::Scope::All, true)) return true;
    creditLine(a, firma,
               QStringLiteral(" Kredi Bakiye satış işaretleri kaydedilemedi: ") + s.kposveresiye->sendError());
    return false;
}

} // namespace

bool pushCompany(Assistant& a, const QString& firma, const CompanyRead& read, const QString& logFile) {
    const std::vector<Item> items = balances(a, read);
    QSet<long long> pushed;
    bool allFit = true;
    const bool ok = read.params.sqlkstlm ? pushComponent(a, firma, read, items, logFile, pushed, allFit)
                                         : pushDirect(a, firma, items, logFile, pushed, allFit);
    if (!ok) return false;
    if (!markSales(a, firma, pushed)) return false;
    creditLine(a, firma, QStringLiteral(" Kredi Bakiye Güncellendi..."));
    return allFit;
}

} // namespace credit
