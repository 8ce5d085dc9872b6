#include "jobs/onlineflag.h"

#include "jobs/flagrecord.h"
#include "jobs/jobcontext.h"
#include "jobs/systemtables.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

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

Result<LocalSet*> settingsRow(SettingsTable t) {
    if (!t.vizedar) return failed(QStringLiteral("vizedar tablosu açık değil."));
    return attempt([&] {
        LocalSet* settings = &t.vizedar->rows();
        settings->first();
        return settings;
    });
}

// Whether the row names `database` and its flag is `online`.
Result<bool> rowHolds(const LocalSet& settings, const QString& database, bool online) {
    return attempt([&] {
        return settings.hasCurrent() && settings.text(QStringLiteral("firma")) == database &&
               settings.logical(QStringLiteral("online")) == online;
    });
}

Result<> sendOnline(SettingsTable t, LocalSet& settings, bool online) {
    const Result<bool> sent = attempt([&] {
        settings.setValue(QStringLiteral("online"), QVariant(online));
        return bool(t.vizedar->send(Adapter::Scope::Current, true));
    });
    if (!sent) return std::unexpected(sent.error());
    if (!*sent)
        return failed(t.vizedar->sendError().isEmpty() ? QStringLiteral("vizedar satırı yazılamadı.")
                                                       : t.vizedar->sendError());
    return {};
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

Result<bool> clearOnline(JobContext& c, SettingsTable t, const QString& database) {
    const Result<LocalSet*> settings = settingsRow(t);
    if (!settings) return std::unexpected(settings.error());
    const Result<bool> set = rowHolds(**settings, database, true);
    if (!set || !*set) return set;
    const QString key = recordKey(database);
    if (!writeFlagRecord(
            c.paths, key,
            {{QStringLiteral("database"), database}, {QStringLiteral("cleared"), c.clock.now().toString(Qt::ISODate)}}))
        return failed(database + QStringLiteral(": çevrimiçi bayrağının kaydı yazılamadı (") + c.paths.installFolder() +
                      QStringLiteral(")."));
    if (const Result<> sent = sendOnline(t, **settings, false); !sent) {
        removeFlagRecord(c.paths, key);
        return std::unexpected(sent.error());
    }
    {
        QMutexLocker lock(&heldRecords().mutex);
        heldRecords().keys.insert(key);
    }
    return true;
}

Result<> restoreOnline(JobContext& c, SettingsTable t, const QString& database) {
    const QString key = recordKey(database);
    // Refused or not, no job of this process holds it any more.
    {
        QMutexLocker lock(&heldRecords().mutex);
        heldRecords().keys.remove(key);
    }
    const Result<LocalSet*> settings = settingsRow(t);
    if (!settings) return std::unexpected(settings.error());
    const Result<bool> cleared = rowHolds(**settings, database, false);
    if (!cleared) return std::unexpected(cleared.error());
    if (*cleared)
        if (const Result<> sent = sendOnline(t, **settings, true); !sent) return sent;
    removeFlagRecord(c.paths, key);
    return {};
}

namespace {
// The flag of the record's `database` set back while the row still names it; true when it was.
Result<bool> recoverFlag(SettingsTable t, const QString& database) {
    if (const Result<> reread = attempt([&] { t.vizedar->reread(); }); !reread) return std::unexpected(reread.error());
    const Result<LocalSet*> settings = settingsRow(t);
    if (!settings) return std::unexpected(settings.error());
    if (database.isEmpty()) return false;
    const Result<bool> cleared = rowHolds(**settings, database, false);
    if (!cleared || !*cleared) return cleared;
    if (const Result<> sent = sendOnline(t, **settings, true); !sent) return std::unexpected(sent.error());
    return true;
}
} // namespace

void recoverOnlineFlags(JobContext& c, SettingsTable t) {
    for (const QString& key : flagRecordKeys(c.paths, prefix)) {
        const std::optional<QJsonObject> record = recoverable(c.paths, key);
        if (!record) continue;
        const QString database = record->value(QStringLiteral("database")).toString();
        if (!t.vizedar) return;
        const Result<bool> recovered = recoverFlag(t, database);
        if (!recovered) {
            c.activityLog().add(dayLine(
                Activity::Kind::Error, c.clock.now(),
                database + QStringLiteral(" çevrimiçi bayrağı geri alınamadı: ") + recovered.error().text, database));
            continue;
        }
        if (*recovered)
            c.activityLog().add(dayLine(
                Activity::Kind::Warning, c.clock.now(),
                database + QStringLiteral(" yarım kalan bir işten kalan çevrimiçi bayrağı geri alındı."), database));
        removeFlagRecord(c.paths, key);
    }
}

void releaseHeldOnlineFlags() {
    QMutexLocker lock(&heldRecords().mutex);
    heldRecords().keys.clear();
}

OnlineFlagGuard::~OnlineFlagGuard() {
    // Refused, the record stays; the next run sets the flag back.
    if (armed) (void)restoreOnline(c, t, database);
}

Result<> OnlineFlagGuard::restore() {
    if (!armed) return {};
    armed = false;
    if (const Result<> restored = restoreOnline(c, t, database); !restored)
        return failed(restored.error().text, Failure::Then::EndRun);
    return {};
}
