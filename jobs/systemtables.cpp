#include "jobs/systemtables.h"

#include "jobs/assistant.h"

#include <QSqlQuery>
#include <utility>

namespace {
const std::pair<const char*, std::unique_ptr<Adapter> Assistant::*> tables[] = {
    {"vizedar", &Assistant::vizedar},   {"backups", &Assistant::backups},     {"firmalar", &Assistant::firmalar},
    {"kullanici", &Assistant::kullanici}, {"ftpbilgi", &Assistant::ftpbilgi}, {"ftpicerik", &Assistant::ftpicerik},
    {"ftpparam", &Assistant::ftpparam},
};
// The integration lines are read by the jobs that need them, a few columns of a few rows at a
// time; a copy of the whole table at the opening would serve nobody.
constexpr std::unique_ptr<Adapter> Assistant::*lazy = &Assistant::ftpicerik;
} // namespace

void openSystemTables(Assistant& a) {
    for (const auto& [name, slot] : tables) {
        try {
            auto adapter = std::make_unique<Adapter>(QString::fromLatin1(name), a.aconn->db());
            if (slot != lazy)
                adapter->fill();
            a.*slot = std::move(adapter);
        } catch (const DbError& e) {
            a.prompter.message(e.display(), QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
        }
    }
}

bool detectCreditColumn(Assistant& a) {
    if (!a.firmalar)
        throw DbError(0, QStringLiteral("firmalar tablosu açılamadı."));
    for (const auto& f : a.firmalar->rows().fields())
        if (f.name.toUpper() == QLatin1String("KREDIBAKIYE")) {
            a.kbakiye = 1;
            return true;
        }
    return false;
}

bool systemConnectionAlive(Assistant& a) {
    if (!a.aconn)
        return false;
    QSqlQuery q(a.aconn->db());
    return q.exec(QStringLiteral("SELECT 1"));
}

void reopenSystemTables(Assistant& a) {
    // Adapters go before the connection they read through.
    for (const auto& [name, slot] : tables)
        (a.*slot).reset();
    a.aconn.reset();
    a.aconn = a.openOdbc(QStringLiteral("tervansys"));
    for (const auto& [name, slot] : tables) {
        auto adapter = std::make_unique<Adapter>(QString::fromLatin1(name), a.aconn->db());
        if (slot != lazy)
            adapter->fill();
        a.*slot = std::move(adapter);
    }
}
