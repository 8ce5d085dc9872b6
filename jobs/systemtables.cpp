/*
 * Opens, closes and reopens the adapters of one SystemTables with the connection they read
 * through. A list pairing table names with member pointers drives the loops, so all three work on
 * the same slots. openSystemTables expects aconn to be set and goes on past a table that fails;
 * reopenSystemTables makes a new connection and stops at the first failure. Two further checks
 * look for a column and for an answering connection.
 */
#include "jobs/systemtables.h"

#include "jobs/assistant.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QSqlQuery>
#include <utility>

namespace {
const std::pair<const char*, std::unique_ptr<Adapter> SystemTables::*> tables[] = {
    {"vizedar", &SystemTables::vizedar},   {"backups", &SystemTables::backups},
    {"firmalar", &SystemTables::firmalar}, {"kullanici", &SystemTables::kullanici},
    {"ftpbilgi", &SystemTables::ftpbilgi}, {"ftpicerik", &SystemTables::ftpicerik},
    {"ftpparam", &SystemTables::ftpparam},
};
// The integration lines are read by the jobs that need them, a few columns of a few rows at a
// time; a copy of the whole table at the opening would serve nobody.
constexpr std::unique_ptr<Adapter> SystemTables::*lazy = &SystemTables::ftpicerik;

std::unique_ptr<Adapter> openTable(const char* name, std::unique_ptr<Adapter> SystemTables::*slot, Connection& c) {
    auto adapter = std::make_unique<Adapter>(QString::fromLatin1(name), c.db());
    if (slot != lazy) adapter->fill();
    return adapter;
}
} // namespace

SystemTables::SystemTables() = default;

SystemTables::~SystemTables() {
    close();
}

void SystemTables::close() {
    for (const auto& [name, slot] : tables)
        (this->*slot).reset();
    aconn.reset();
}

void openSystemTables(JobContext& c, SystemTables& t) {
    for (const auto& [name, slot] : tables) {
        // A table that fails leaves its slot as it was, null on a first opening, which is why
        // detectCreditColumn tests firmalar before using it.
        Result<std::unique_ptr<Adapter>> opened = shownAttempt([&] { return openTable(name, slot, *t.aconn); });
        if (opened)
            t.*slot = std::move(*opened);
        else
            c.prompter.message(opened.error().text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
    }
}

Result<bool> detectCreditColumn(const SystemTables& t, CreditState& s) {
    if (!t.firmalar) return shownFailure(QStringLiteral("firmalar tablosu açılamadı."));
    // QString::toUpper ignores the system locale, so kredibakiye matches on a Turkish system too.
    // Without a match kbakiye keeps its value.
    return shownAttempt([&] {
        for (const auto& f : t.firmalar->rows().fields())
            if (f.name.toUpper() == QLatin1String("KREDIBAKIYE")) {
                s.kbakiye = 1;
                return true;
            }
        return false;
    });
}

bool systemConnectionAlive(const SystemTables& t) {
    if (!t.aconn) return false;
    ServerQuery q(t.aconn->db());
    return q.exec(QStringLiteral("SELECT 1")) && q.drain();
}

Result<> reopenSystemTables(const JobContext& c, SystemTables& t) {
    // Closing first means a failure below leaves null slots, not adapters of the old connection:
    // if the third table fails, two are open and five stay null.
    t.close();
    return attempt([&] {
        t.aconn = c.openOdbc(QStringLiteral("tervansys"));
        for (const auto& [name, slot] : tables)
            t.*slot = openTable(name, slot, *t.aconn);
    });
}
