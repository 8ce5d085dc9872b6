/*
 * Keeps the list of archive copies as one JSON array, which each operation reads from disk anew
 * and a change writes back whole. The read, the change and the write of one call happen under a
 * single lock, so two threads cannot lose each other's additions; nothing is cached between calls.
 * An entry is identified by its database and file name together. A failed load ends the call
 * before save is reached, which is how a damaged file keeps its content.
 */
#include "jobs/backup/offsiteledger.h"

#include "platform/durable.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

namespace {
// The backup's thread adds to the record while the copy's thread works through it.
QMutex ledgerLock;

// An invalid time becomes an empty text, which time() reads back as invalid, so "not yet" survives
// the file. Qt::ISODate has whole seconds: 10:15:30.250 comes back as 10:15:30.
QString stamp(const QDateTime& t) {
    return t.isValid() ? t.toString(Qt::ISODate) : QString();
}

QDateTime time(const QJsonObject& o, const char* key) {
    return QDateTime::fromString(o.value(QLatin1String(key)).toString(), Qt::ISODate);
}

Result<std::vector<OffsiteEntry>> load(const QString& path) {
    std::vector<OffsiteEntry> out;
    QFile f(path);
    // No file yet is an empty record, not a failure; the first owe() creates it.
    if (!f.exists()) return out;
    if (!f.open(QIODevice::ReadOnly)) return failed(path + QStringLiteral(" okunamadı: ") + f.errorString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return failed(path + QStringLiteral(" bozuk (") +
                      (doc.isNull() ? error.errorString() : QStringLiteral("liste değil")) +
                      QStringLiteral("); dosyaya dokunulmadı, dış kopyalar onarılana dek yapılmaz."));
    for (const QJsonValue v : doc.array()) {
        const QJsonObject o = v.toObject();
        OffsiteEntry e;
        e.database = o.value(QLatin1String("database")).toString();
        e.archive = o.value(QLatin1String("archive")).toString();
        e.name = o.value(QLatin1String("name")).toString();
        e.owedSince = time(o, "owed_since");
        e.lastTry = time(o, "last_try");
        e.copiedAt = time(o, "copied_at");
        e.error = o.value(QLatin1String("error")).toString();
        e.retired = o.value(QLatin1String("retired")).toBool();
        // owe() and update() match on these two fields, so an entry lacking either could not be
        // reached. A list item that is no object ends here too, as its fields read empty. The next
        // save leaves such items out of the file.
        if (e.database.isEmpty() || e.name.isEmpty()) continue;
        out.push_back(std::move(e));
    }
    return out;
}

Result<> save(const QString& path, const std::vector<OffsiteEntry>& entries) {
    QJsonArray list;
    for (const OffsiteEntry& e : entries)
        list.append(QJsonObject{{QStringLiteral("database"), e.database},
                                {QStringLiteral("archive"), e.archive},
                                {QStringLiteral("name"), e.name},
                                {QStringLiteral("owed_since"), stamp(e.owedSince)},
                                {QStringLiteral("last_try"), stamp(e.lastTry)},
                                {QStringLiteral("copied_at"), stamp(e.copiedAt)},
                                {QStringLiteral("error"), e.error},
                                {QStringLiteral("retired"), e.retired}});
    // QSaveFile writes to a temporary file and puts it in place at commit, so a kill midway leaves
    // the old list. A failed write makes commit fail, which is why write's own result is not
    // looked at.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return failed(path + QStringLiteral(" yazılamadı: ") + f.errorString());
    f.write(QJsonDocument(list).toJson(QJsonDocument::Indented));
    if (!f.commit()) return failed(path + QStringLiteral(" yazılamadı: ") + f.errorString());
    syncFolder(QFileInfo(path).absolutePath());
    return {};
}
} // namespace

QString OffsiteLedger::fileOf(const Paths& paths) {
    return paths.fixed(QStringLiteral("c:\\TervanVizedar\\offsite.json"));
}

Result<std::vector<OffsiteEntry>> OffsiteLedger::entries() const {
    const QMutexLocker lock(&ledgerLock);
    return load(path);
}

Result<> OffsiteLedger::owe(const QString& database, const QString& archive, const QDateTime& when) {
    const QMutexLocker lock(&ledgerLock);
    Result<std::vector<OffsiteEntry>> list = load(path);
    if (!list) return std::unexpected(list.error());
    const QString name = QFileInfo(archive).fileName();
    OffsiteEntry fresh{.database = database, .archive = archive, .name = name, .owedSince = when};
    bool found = false;
    for (OffsiteEntry& e : *list)
        if (e.database == database && e.name == name) {
            // Replacing the whole entry also clears lastTry, copiedAt, error and retired, so one
            // already copied is owed again.
            e = fresh;
            found = true;
        }
    if (!found) list->push_back(fresh);
    return save(path, *list);
}

// The caller's entry was changed outside the lock, so owedSince serves as its version: if owe()
// has set another time since, nothing is written and the call still succeeds. The comparison is
// with the time as stored, so the entry should come from entries(). One that is not in the list is
// not added.
Result<> OffsiteLedger::update(const OffsiteEntry& entry) {
    const QMutexLocker lock(&ledgerLock);
    Result<std::vector<OffsiteEntry>> list = load(path);
    if (!list) return std::unexpected(list.error());
    for (OffsiteEntry& e : *list)
        if (e.database == entry.database && e.name == entry.name) {
            // An archive verified again meanwhile stays owed.
            if (e.owedSince != entry.owedSince) return {};
            e = entry;
        }
    return save(path, *list);
}
