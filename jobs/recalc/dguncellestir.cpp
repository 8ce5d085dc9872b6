#include "jobs/recalc/dguncellestir.h"

#include "jobs/assistant.h"
#include "jobs/onlineflag.h"
#include "jobs/recalc/accounts.h"
#include "jobs/recalc/depotstock.h"
#include "jobs/recalc/fuel.h"
#include "jobs/recalc/turn.h"
#include "jobs/recalc/worksets.h"

namespace {
// The companies of the current year marked in the list as the program holds it, in its order.
// Taken up front, so a re-read of the list during a message box cannot disturb the walk.
QStringList selectedCompanies(Assistant& a) {
    QStringList out;
    LocalSet& list = a.tables.firmalar->rows();
    const int year = a.clock.now().date().year();
    for (list.first(); !list.eof(); list.next())
        if (list.logical(QStringLiteral("yedek")) && !list.isNull(QStringLiteral("tarih")) &&
            list.integer(QStringLiteral("tarih")) == year)
            out << companyDatabase(list.text(QStringLiteral("firma")), year);
    return out;
}

void line(Assistant& a, const QString& database, const QString& ending) {
    const QDateTime now = a.clock.now();
    a.addLine(QStringLiteral("[") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("] [") +
              now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + database + ending);
}

void turn(Assistant& a, const QString& database) {
    // However the turn ends, the flag it cleared is set back (or left recorded for the next run).
    OnlineFlagGuard restore(a, a.tables, database, clearOnline(a, a.tables, database));

    line(a, database, QStringLiteral(" Stoklar Güncelleniyor..."));
    std::unique_ptr<Connection> adapterConnection = a.openOdbc(database);
    std::unique_ptr<Connection> statementConnection;
    std::optional<DbError> statementError;
    try {
        statementConnection = a.openOdbc(database);
    } catch (const DbError& e) {
        statementError = e;
    }

    std::optional<Turn> t;
    WorkingSets ws;
    if (statementConnection) {
        t.emplace(a, database, *adapterConnection, *statementConnection);
        ws = dgcursorac(*t);
        fuelPhase(*t, ws);
        oilPhase(*t, ws);
        goodsPhase(*t, ws);
    } else {
        a.prompter.notice(QStringLiteral("Bağlantı kurulamadı..!"), 0.8);
    }
    line(a, database, QStringLiteral(" Stoklar Güncellendi..."));
    line(a, database, QStringLiteral(" Cariler Güncelleniyor..."));
    if (!statementConnection) throw *statementError;
    accountPhase(*t, ws);
    line(a, database, QStringLiteral(" Cariler Güncellendi..."));
    if (const Result<> restored = restore.restore(); !restored) throw DbError(0, restored.error().text);
    t.reset();
    statementConnection.reset();
}
} // namespace

bool dguncellestir(Assistant& a) {
    recoverOnlineFlags(a, a.tables);
    if (!a.tables.firmalar || !a.tables.vizedar) throw DbError(0, QStringLiteral("Sistem tabloları açık değil."));
    // One company that cannot be reached or read must not keep every later one from its balances.
    bool ok = true;
    for (const QString& database : selectedCompanies(a)) {
        try {
            turn(a, database);
        } catch (const DbError& e) {
            line(a, database, QStringLiteral(" güncellenemedi: ") + e.message);
            ok = false;
        }
    }
    return ok;
}
