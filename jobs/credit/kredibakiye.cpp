#include "jobs/credit/kredibakiye.h"

#include "jobs/assistant.h"
#include "jobs/credit/creditlog.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/push.h"
#include "jobs/credit/report.h"
#include "jobs/history/runnote.h"

#include <climits>
#include <optional>

namespace {

struct Company {
    QString firma;
    QString database;
};

std::vector<Company> companiesToPush(LocalSet& list) {
    std::vector<Company> out;
    for (list.first(); !list.eof(); list.next()) {
        const QString firma = list.text(QStringLiteral("firma"));
        if (!list.logical(QStringLiteral("kredibakiye")) || firma == QLatin1String("Tervan")) continue;
        out.push_back({firma, companyDatabase(firma, list.integer(QStringLiteral("tarih")))});
    }
    return out;
}

bool pushOne(Assistant& a, const Company& c) {
    creditLine(a, c.firma, QStringLiteral(" Kredi Bakiye Güncelleniyor..."));
    const QString logFile = creditLogFile(a.paths, a.clock.now().date());
    const credit::CompanyRead read = credit::_gelen(a, c.firma, c.database);
    if (read.outcome == credit::CompanyRead::Outcome::Failed) return false;
    if (read.outcome == credit::CompanyRead::Outcome::NotPetech || read.olk.empty()) return true;
    // Drawing held while the list is pushed, released however the push ends.
    struct Hold {
        Assistant& a;
        explicit Hold(Assistant& a) : a(a) { Q_EMIT a.drawingHeld(true); }
        ~Hold() { Q_EMIT a.drawingHeld(false); }
    } hold{a};
    return credit::pushCompany(a, c.firma, read, logFile);
}

} // namespace

bool kredibakiye(Assistant& a) {
    if (!a.tables.firmalar) {
        errorBox(a, DbError(0, QStringLiteral("firmalar tablosu açık değil.")));
        return false;
    }
    std::vector<Company> companies;
    try {
        a.tables.firmalar->reread();
        LocalSet& list = a.tables.firmalar->rows();
        // Without the column no push ever runs.
        if (!list.hasField(QStringLiteral("kredibakiye"))) return true;
        companies = companiesToPush(list);
    } catch (const DbError& e) {
        errorBox(a, e);
        return false;
    }
    bool ok = true;
    for (const Company& c : companies) {
        bool done = false;
        try {
            done = pushOne(a, c);
        } catch (const DbError& e) {
            errorBox(a, e);
        } catch (const DecimalError& e) {
            // An amount beyond what the product's columns hold: that company's push is not made.
            errorBox(a, DbError(0, QString::fromUtf8(e.what())));
        }
        if (!done) {
            // Nothing of a failed company is kept for later use.
            creditState(a).release();
            ok = false;
        }
    }
    return ok;
}

void armCreditTimer(Assistant& a) {
    // Nothing read (the table closed, no row, a failed read): the last interval stays. Only an
    // interval read as 0 from the row stops the push.
    std::optional<long long> minutes;
    try {
        if (a.tables.vizedar) {
            LocalSet& row = a.tables.vizedar->rows();
            row.first();
            if (row.hasCurrent()) minutes = row.integer(QStringLiteral("kredibakiye"));
        }
    } catch (const DbError& e) {
        a.addLine(QStringLiteral("[") + a.today() + QStringLiteral("] Kredi Bakiye zamanlayıcısı: ") + e.message);
        minutes.reset();
    } catch (const DecimalError& e) {
        // Runs from a destructor too: nothing may leave it.
        a.addLine(QStringLiteral("[") + a.today() + QStringLiteral("] Kredi Bakiye zamanlayıcısı: ") +
                  QString::fromUtf8(e.what()));
        minutes.reset();
    }
    JobTimer& timer = a.timer(QStringLiteral("kredibakiye"));
    if (!minutes) {
        if (timer.interval() > 0) timer.start();
        return;
    }
    if (*minutes <= 0) {
        timer.stop();
        return;
    }
    timer.setInterval(*minutes > INT_MAX / 60000 ? INT_MAX : int(*minutes * 60000));
    timer.start();
}

namespace {
// The timer is armed after the run however it ended.
struct Rearm {
    Assistant& a;
    ~Rearm() { armCreditTimer(a); }
};
} // namespace

void kredibakiyeOpening(Assistant& a) {
    if (a.kbakiye != 1) return;
    Rearm rearm{a};
    kredibakiye(a);
}

void kredibakiyeTick(Assistant& a) {
    try {
        if (a.tables.vizedar) a.tables.vizedar->reread();
    } catch (const DbError& e) {
        // The row as last read sets the next interval.
        a.addLine(QStringLiteral("[") + a.today() + QStringLiteral("] Kredi Bakiye: ") + e.message);
    }
    a.timer(QStringLiteral("kredibakiye")).stop();
    Rearm rearm{a};
    noteRun(kredibakiye(a));
}
