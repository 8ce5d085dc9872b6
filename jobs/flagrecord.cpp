/*
 * Keeps one small JSON file per key in the installation folder, stamped with the id of the process
 * that wrote it. staleFlagRecord builds on readFlagRecord and uses that id to tell a record left
 * behind from one still in use. flagRecordKeys gives back keys in the form the other functions
 * take.
 */
#include "jobs/flagrecord.h"

#include "platform/durable.h"
#include "platform/paths.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {
QString recordFile(const Paths& paths, const QString& key) {
    return paths.installFolder() + QStringLiteral("/") + key + QStringLiteral(".flag");
}
} // namespace

bool writeFlagRecord(const Paths& paths, const QString& key, const QJsonObject& data) {
    QDir().mkpath(paths.installFolder());
    QJsonObject record = data;
    // Inserted after the copy, so a "pid" already in `data` is replaced by the id that
    // staleFlagRecord tests.
    record.insert(QStringLiteral("pid"), QCoreApplication::applicationPid());
    // QSaveFile writes beside the target and renames at commit(), so a failure on the way leaves
    // an earlier record of this key as it was.
    QSaveFile f(recordFile(paths, key));
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    // Unbuffered: commit() does not report a write that fails while it flushes (a full disk).
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || f.write(bytes) != bytes.size() || !f.commit())
        return false;
    // A power cut must not lose the note while the flag it stands for stays changed on the server.
    syncFolder(paths.installFolder());
    return true;
}

void removeFlagRecord(const Paths& paths, const QString& key) {
    QFile::remove(recordFile(paths, key));
}

std::optional<QJsonObject> readFlagRecord(const Paths& paths, const QString& key) {
    QFile f(recordFile(paths, key));
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) return QJsonObject();
    // At most 65536 bytes are read; a longer record is cut, no longer parses and comes out as an
    // empty object, like any broken one.
    return QJsonDocument::fromJson(f.read(1 << 16)).object();
}

std::optional<QJsonObject> staleFlagRecord(const Paths& paths, const QString& key) {
    const std::optional<QJsonObject> read = readFlagRecord(paths, key);
    if (!read) return std::nullopt;
    const QJsonObject& record = *read;
    const qint64 pid = record.value(QStringLiteral("pid")).toInteger();
    // A record of this very process is in use, not stale. A missing "pid" reads as 0.
    if (pid == QCoreApplication::applicationPid() || processAlive(pid)) return std::nullopt;
    return record;
}

QStringList flagRecordKeys(const Paths& paths, const QString& prefix) {
    QStringList keys;
    const QStringList files =
        QDir(paths.installFolder()).entryList({prefix + QStringLiteral("*.flag")}, QDir::Files | QDir::Hidden);
    // The 5 characters cut are ".flag".
    for (const QString& file : files)
        keys << file.chopped(5);
    return keys;
}
