#include "jobs/recalc/dguncellestir.h"

#include "base/executor.h"
#include "config/connectiontext.h"
#include "jobs/jobcontext.h"
#include "jobs/onlineflag.h"
#include "jobs/recalc/accounts.h"
#include "jobs/recalc/ahead.h"
#include "jobs/recalc/depotstock.h"
#include "jobs/recalc/fuel.h"
#include "jobs/recalc/turn.h"
#include "jobs/recalc/worksets.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

namespace {
// The companies of the current year marked in the list as the program holds it, in its order.
// Taken up front, so a re-read of the list during a message box cannot disturb the walk.
QStringList selectedCompanies(const JobContext& c, const RecalcTables& t) {
    QStringList out;
    LocalSet& list = t.firmalar->rows();
    const int year = c.clock.now().date().year();
    for (list.first(); !list.eof(); list.next())
        if (list.logical(QStringLiteral("yedek")) && !list.isNull(QStringLiteral("tarih")) &&
            list.integer(QStringLiteral("tarih")) == year)
            out << companyDatabase(list.text(QStringLiteral("firma")), year);
    return out;
}

void line(JobContext& c, const QString& database, const QString& ending,
          Activity::Kind kind = Activity::Kind::Information) {
    c.activityLog().add(timedLine(kind, c.clock.now(), database, ending));
}

// The stock phases in their order; the first that fails ends them.
Result<> stockPhases(Turn& t, const WorkingSets& ws) {
    for (const auto phase : {fuelPhase, oilPhase, goodsPhase})
        if (Result<> done = phase(t, ws); !done) return done;
    return {};
}

Result<> turn(JobContext& c, const RecalcTables& tables, const QString& database) {
    const Result<bool> cleared = clearOnline(c, tables.vizedar, database);
    if (!cleared) return std::unexpected(cleared.error());
    // However the turn ends, the flag it cleared is set back (or left recorded for the next run).
    OnlineFlagGuard restore(c, tables.vizedar, database, *cleared);

    line(c, database, QStringLiteral(" Stoklar Güncelleniyor..."));
    const Result<std::unique_ptr<Connection>> adapterConnection = attempt([&] { return c.openOdbc(database); });
    if (!adapterConnection) return std::unexpected(adapterConnection.error());
    Result<std::unique_ptr<Connection>> statementConnection = attempt([&] { return c.openOdbc(database); });

    std::optional<Turn> t;
    std::optional<Ahead> ahead;
    WorkingSets ws;
    if (statementConnection) {
        t.emplace(c, database, **adapterConnection, **statementConnection);
        if (recalcOptions().readAhead) {
            ahead.emplace(c, database, std::vector<StockRead>{oilKind().sources(), goodsKind().sources()});
            t->ahead = &*ahead;
        }
        ws = dgcursorac(*t);
        if (Result<> stocks = stockPhases(*t, ws); !stocks) return stocks;
    } else {
        c.prompter.notice(QStringLiteral("Bağlantı kurulamadı..!"), 0.8);
    }
    line(c, database, QStringLiteral(" Stoklar Güncellendi..."));
    line(c, database, QStringLiteral(" Cariler Güncelleniyor..."));
    if (!statementConnection) return std::unexpected(statementConnection.error());
    if (Result<> accounts = accountPhase(*t, ws); !accounts) return accounts;
    line(c, database, QStringLiteral(" Cariler Güncellendi..."));
    if (Result<> restored = restore.restore(); !restored) return restored;
    t.reset();
    statementConnection->reset();
    return {};
}
} // namespace

Outcome dguncellestir(JobContext& c, RecalcTables t) {
    recoverOnlineFlags(c, t.vizedar);
    if (!t.firmalar || !t.vizedar) return failed(QStringLiteral("Sistem tabloları açık değil."), Failure::Then::EndRun);
    const Result<QStringList> companies = attempt([&] { return selectedCompanies(c, t); });
    if (!companies) return std::unexpected(companies.error());
    // One company that cannot be reached or read must not keep every later one from its balances.
    bool ok = true;
    for (const QString& database : *companies) {
        // A quit of the program ends the run between companies.
        if (Executor::quitting()) {
            c.add(dayLine(Activity::Kind::Warning, c.clock.now(),
                          QStringLiteral("Program kapanıyor; kalan firmalar güncellenmedi.")));
            return Outcome::FailedAndReported;
        }
        if (const Result<> done = turn(c, t, database); !done) {
            line(c, database, QStringLiteral(" güncellenemedi: ") + done.error().text, Activity::Kind::Error);
            ok = false;
        }
    }
    return ok ? Outcome::Ran : Outcome::FailedAndReported;
}
