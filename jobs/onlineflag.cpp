#include "jobs/onlineflag.h"

#include "jobs/assistant.h"
#include "jobs/flagrecord.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace {
const QString prefix = QStringLiteral("online-");

// Records of this process whose job still works on the database. A record of this process that
// is not held here was left by a setting-back that the server refused; the next run recovers it.
// Jobs on several threads set and clear records; each use holds the lock.
struct Held {
    QMutex mutex;
    QSet<QString> keys;
};
Held& heldRecords() {
    static Held h;
    return h;
}
bool isHeld(const QString& key) {
    QMutexLocker lock(&heldRecords().mutex);
    return heldRecords().keys.contains(key);
}

// The database name never becomes part of a file name.
QString recordKey(const QString& database) {
    return prefix +
           QString::fromLatin1(QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

LocalSet& settingsRow(Assistant& a) {
    if (!a.tables.vizedar) throw DbError(0, QStringLiteral("vizedar tablosu açık değil."));
    LocalSet& settings = a.tables.vizedar->rows();
    settings.first();
    return settings;
}

bool namesDatabase(const LocalSet& settings, const QString& database) {
    return settings.hasCurrent() && settings.text(QStringLiteral("firma")) == database;
}

void sendOnline(Assistant& a, bool online) {
    LocalSet& settings = settingsRow(a);
    settings.setValue(QStringLiteral("online"), QVariant(online));
    if (!a.tables.vizedar->send(Adapter::Scope::Current, true))
        throw DbError(0, a.tables.vizedar->sendError().isEmpty() ? QStringLiteral("vizedar satırı yazılamadı.")
                                                                 : a.tables.vizedar->sendError());
}

// A record left by a process that no longer runs, or by this one when no job of it holds it.
std::optional<QJsonObject> recoverable(Assistant& a, const QString& key) {
    const std::optional<QJsonObject> record = readFlagRecord(a.paths, key);
    if (!record) return std::nullopt;
    if (record->value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid())
        return isHeld(key) ? std::nullopt : record;
    return staleFlagRecord(a.paths, key);
}
} // namespace

bool clearOnline(Assistant& a, const QString& database) {
    LocalSet& settings = settingsRow(a);
    if (!namesDatabase(settings, database) || !settings.logical(QStringLiteral("online"))) return false;
    const QString key = recordKey(database);
    if (!writeFlagRecord(
            a.paths, key,
            {{QStringLiteral("database"), database}, {QStringLiteral("cleared"), a.clock.now().toString(Qt::ISODate)}}))
        throw DbError(0, database + QStringLiteral(": çevrimiçi bayrağının kaydı yazılamadı (") +
                             a.paths.installFolder() + QStringLiteral(")."));
    try {
        sendOnline(a, false);
    } catch (...) {
        removeFlagRecord(a.paths, key);
        throw;
    }
    {
        QMutexLocker lock(&heldRecords().mutex);
        heldRecords().keys.insert(key);
    }
    return true;
}

void restoreOnline(Assistant& a, const QString& database) {
    const QString key = recordKey(database);
    // Refused or not, no job of this process holds it any more.
    {
        QMutexLocker lock(&heldRecords().mutex);
        heldRecords().keys.remove(key);
    }
    LocalSet& settings = settingsRow(a);
    if (namesDatabase(settings, database) && !settings.logical(QStringLiteral("online"))) sendOnline(a, true);
    removeFlagRecord(a.paths, key);
}

void recoverOnlineFlags(Assistant& a) {
    for (const QString& key : flagRecordKeys(a.paths, prefix)) {
        const std::optional<QJsonObject> record = recoverable(a, key);
        if (!record) continue;
        const QString database = record->value(QStringLiteral("database")).toString();
        try {
            if (!a.tables.vizedar) return;
            a.tables.vizedar->reread();
            LocalSet& settings = settingsRow(a);
            if (!database.isEmpty() && namesDatabase(settings, database) &&
                !settings.logical(QStringLiteral("online"))) {
                sendOnline(a, true);
                a.addLine(QStringLiteral("[") + a.today() + QStringLiteral(" ] ") + database +
                          QStringLiteral(" yarım kalan bir işten kalan çevrimiçi bayrağı geri alındı."));
            }
            removeFlagRecord(a.paths, key);
        } catch (const DbError& e) {
            a.addLine(QStringLiteral("[") + a.today() + QStringLiteral(" ] ") + database +
                      QStringLiteral(" çevrimiçi bayrağı geri alınamadı: ") + e.message);
        }
    }
}

OnlineFlagGuard::~OnlineFlagGuard() {
    if (!armed) return;
    try {
        restoreOnline(a, database);
    } catch (const DbError&) {
        // The record stays; the next run sets the flag back.
    }
}

Result<> OnlineFlagGuard::restore() {
    if (!armed) return {};
    armed = false;
    try {
        restoreOnline(a, database);
    } catch (const DbError& e) {
        return std::unexpected(Failure::from(e, Failure::Then::EndRun));
    }
    return {};
}
