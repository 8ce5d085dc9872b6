#include "jobs/credit/kredibakiye.h"

#include "config/connectiontext.h"
#include "jobs/credit/creditlog.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/push.h"
#include "jobs/credit/report.h"
#include "jobs/jobcontext.h"
#include "jobs/jobtimer.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

#include <QScopeGuard>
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

Result<> pushOne(JobContext& c, CreditState& s, const Company& company) {
    creditLine(c, Activity::Kind::Information, company.firma, QStringLiteral(" Kredi Bakiye Güncelleniyor..."));
    const QString logFile = creditLogFile(c.paths, c.clock.now().date());
    const Result<credit::CompanyRead> read = credit::_gelen(c, s, company.firma, company.database);
    if (!read) return std::unexpected(read.error());
    if (read->olk.empty()) return {};
    // Drawing held while the list is pushed, released however the push ends.
    if (s.holdDrawing) s.holdDrawing(true);
    const auto release = qScopeGuard([&] {
        if (s.holdDrawing) s.holdDrawing(false);
    });
    return credit::pushCompany(c, s, company.firma, *read, logFile);
}

} // namespace

bool kredibakiye(JobContext& c, CreditTables t, CreditState& s) {
    if (!t.firmalar) {
        errorBox(c, shownFailure(QStringLiteral("firmalar tablosu açık değil.")).error());
        return false;
    }
    // Without the column no push ever runs.
    const Result<std::optional<std::vector<Company>>> companies =
        shownAttempt([&]() -> std::optional<std::vector<Company>> {
            t.firmalar->reread();
            LocalSet& list = t.firmalar->rows();
            if (!list.hasField(QStringLiteral("kredibakiye"))) return std::nullopt;
            return companiesToPush(list);
        });
    if (!companies) {
        errorBox(c, companies.error());
        return false;
    }
    if (!*companies) return true;
    bool ok = true;
    for (const Company& company : **companies) {
        // What the steps did not settle themselves ends that company with its box.
        const Result<Result<>> done = shownAttempt([&] { return pushOne(c, s, company); });
        if (!done) errorBox(c, done.error());
        if (done && *done) continue;
        // Nothing of a failed company is kept for later use.
        s.release();
        ok = false;
    }
    return ok;
}

void armCreditTimer(JobContext& c, CreditTables t, JobTimer& timer) {
    // Nothing read (the table closed, no row, a failed read): the last interval stays. Only an
    // interval read as 0 from the row stops the push. Runs from a guard too: nothing may leave it.
    const Result<std::optional<long long>> minutes = attempt([&]() -> std::optional<long long> {
        if (!t.vizedar) return std::nullopt;
        LocalSet& row = t.vizedar->rows();
        row.first();
        if (!row.hasCurrent()) return std::nullopt;
        return row.integer(QStringLiteral("kredibakiye"));
    });
    if (!minutes)
        c.activityLog().add(tightDayLine(Activity::Kind::Error, c.clock.now(),
                                         QStringLiteral("Kredi Bakiye zamanlayıcısı: ") + minutes.error().text));
    if (!minutes || !*minutes) {
        if (timer.interval() > 0) timer.start();
        return;
    }
    if (**minutes <= 0) {
        timer.stop();
        return;
    }
    timer.setInterval(**minutes > INT_MAX / 60000 ? INT_MAX : int(**minutes * 60000));
    timer.start();
}

void kredibakiyeOpening(JobContext& c, CreditTables t, CreditState& s, JobTimer& timer) {
    if (s.kbakiye != 1) return;
    // The timer is armed after the run however it ended.
    const auto rearm = qScopeGuard([&] { armCreditTimer(c, t, timer); });
    kredibakiye(c, t, s);
}

std::optional<Outcome> kredibakiyeTick(JobContext& c, CreditTables t, CreditState& s, JobTimer& timer) {
    if (t.vizedar)
        if (const Result<> reread = attempt([&] { t.vizedar->reread(); }); !reread)
            // The row as last read sets the next interval.
            c.activityLog().add(tightDayLine(Activity::Kind::Error, c.clock.now(),
                                             QStringLiteral("Kredi Bakiye: ") + reread.error().text));
    timer.stop();
    const auto rearm = qScopeGuard([&] { armCreditTimer(c, t, timer); });
    return kredibakiye(c, t, s) ? Outcome::Ran : Outcome::FailedAndReported;
}
