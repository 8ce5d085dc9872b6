#include "jobs/onlineflag.h"

#include "jobs/flagrecord.h"
#include "jobs/jobcontext.h"
#include "jobs/systemtables.h"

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

LocalSet& settingsRow(SettingsTable t) {
    if (!t.vizedar) throw DbError(0, QStringLiteral("vizedar tablosu açık değil."));
    LocalSet& settings = t.vizedar->rows();
    settings.first();
    return settings;
}

bool namesDatabase(const LocalSet& settings, const QString& database) {
    return settings.hasCurrent() && settings.text(QStringLiteral("firma")) == database;
}

void sendOnline(SettingsTable t, bool online) {
    LocalSet& settings = settingsRow(t);
    settings.setValue(QStringLiteral("online"), QVariant(online));
    if (!t.vizedar->send(Adapter::Scope::Current, true))
        throw DbError(0, t.vizedar->sendError().isEmpty() ? QStringLiteral("vizedar satırı yazılamadı.")
                                                          : t.vizedar->sendError());
}

// A record left by a process that no longer runs, or by this one when no job of it holds it.
std::optional<QJsonObject> recoverable(const Paths& paths, const QString& key) {
    const std::optional<QJsonObject> record = readFlagRecord(paths, key);
    if (!record) return std::nullopt;
    if (record->value(QStringLiteral("pid")).toInteger() == QCoreApplication::applicationPid())
        return isHeld(key) ? std::nullopt : record;
    return staleFlagRecord(paths, key);
}
} // namespace

bool clearOnline(JobContext& c, SettingsTable t, const QString& database) {
    LocalSet& settings = settingsRow(t);
    if (!namesDatabase(settings, database) || !settings.logical(QStringLiteral("online"))) return false;
    const QString key = recordKey(database);
    if (!writeFlagRecord(
            c.paths, key,
            {{QStringLiteral("database"), database}, {QStringLiteral("cleared"), c.clock.now().toString(Qt::ISODate)}}))
        throw DbError(0, database + QStringLiteral(": çevrimiçi bayrağının kaydı yazılamadı (") +
                             c.paths.installFolder() + QStringLiteral(")."));
    try {
        sendOnline(t, false);
    } catch (...) {
        removeFlagRecord(c.paths, key);
        throw;
    }
    {
        QMutexLocker lock(&heldRecords().mutex);
        heldRecords().keys.insert(key);
    }
    return true;
}

void restoreOnline(JobContext& c, SettingsTable t, const QString& database) {
    const QString key = recordKey(database);
    // Refused or not, no job of this process holds it any more.
    {
        QMutexLocker lock(&heldRecords().mutex);
        heldRecords().keys.remove(key);
    }
    LocalSet& settings = settingsRow(t);
    if (namesDatabase(settings, database) && !settings.logical(QStringLiteral("online"))) sendOnline(t, true);
    removeFlagRecord(c.paths, key);
}

void recoverOnlineFlags(JobContext& c, SettingsTable t) {
    for (const QString& key : flagRecordKeys(c.paths, prefix)) {
        const std::optional<QJsonObject> record = recoverable(c.paths, key);
        if (!record) continue;
        const QString database = record->value(QStringLiteral("database")).toString();
        try {
            if (!t.vizedar) return;
            t.vizedar->reread();
            LocalSet& settings = settingsRow(t);
            if (!database.isEmpty() && namesDatabase(settings, database) &&
                !settings.logical(QStringLiteral("online"))) {
                sendOnline(t, true);
                c.activityLog().add(
                    dayLine(Activity::Kind::Warning, c.clock.now(),
                            database + QStringLiteral(" yarım kalan bir işten kalan çevrimiçi bayrağı geri alındı."),
                            database));
            }
            removeFlagRecord(c.paths, key);
        } catch (const DbError& e) {
            c.activityLog().add(dayLine(Activity::Kind::Error, c.clock.now(),
                                        database + QStringLiteral(" çevrimiçi bayrağı geri alınamadı: ") + e.message,
                                        database));
        }
    }
}

void releaseHeldOnlineFlags() {
    QMutexLocker lock(&heldRecords().mutex);
    heldRecords().keys.clear();
}

OnlineFlagGuard::~OnlineFlagGuard() {
    if (!armed) return;
    try {
        restoreOnline(c, t, database);
    } catch (const DbError&) {
        // The record stays; the next run sets the flag back.
    }
}

Result<> OnlineFlagGuard::restore() {
    if (!armed) return {};
    armed = false;
    try {
        restoreOnline(c, t, database);
    } catch (const DbError& e) {
        return std::unexpected(Failure::from(e, Failure::Then::EndRun));
    }
    return {};
}
