/*
 * Keeps unsent mail as JSON files in one folder, together with throttle.json, which holds the last
 * time of each key. add() and take() both store through writeWhole, so a reader finds either the
 * old file or the whole new one. pending() turns the files back into messages, and remove()
 * deletes one once the caller is done with it. The object holds only the folder's path, so queues
 * on the same folder share its messages and notes.
 */
#include "jobs/mail/mailqueue.h"

#include "platform/durable.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>

namespace {
// pending() picks files by this ending. The temporary names of QSaveFile, the .bad files and
// throttle.json do not end in it, so they are not taken for messages.
const QString suffix = QStringLiteral(".mail");

Result<> writeWhole(const QString& dir, const QString& name, const QByteArray& bytes) {
    if (!QDir().mkpath(dir)) return failed(QStringLiteral("klasör açılamadı: ") + QDir::toNativeSeparators(dir));
    const QString path = dir + QLatin1Char('/') + name;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return failed(why);
    }
    // The commit writes the data to the disk before it renames.
    if (!f.commit()) return failed(f.errorString());
    // The rename itself is a change to the folder, which needs its own sync to last through a
    // power cut.
    syncFolder(dir);
    return {};
}

QJsonObject readThrottle(const QString& dir) {
    QFile f(dir + QStringLiteral("/throttle.json"));
    // A missing or unreadable file gives an empty object, as if no key had been noted yet.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

MailQueue::MailQueue(QString folder) : dir(std::move(folder)) {}

QString MailQueue::folderOf(const Paths& paths) {
    return paths.fixed(QStringLiteral("c:\\TervanVizedar\\mail"));
}

Result<> MailQueue::add(const MailMessage& m, const QString& key, const QDateTime& created) {
    QJsonObject o;
    o[QStringLiteral("created")] = created.toString(Qt::ISODateWithMs);
    o[QStringLiteral("key")] = key;
    o[QStringLiteral("subject")] = m.subject;
    o[QStringLiteral("from")] = m.from;
    o[QStringLiteral("to")] = QJsonArray::fromStringList(m.to);
    // 7-bit by its encodings, so it keeps as text.
    o[QStringLiteral("message")] = QString::fromLatin1(formatMessage(m));
    // Names of our own making only: the time for the order, a random part for two in one instant.
    const QString name = created.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-")) +
                         QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0') + suffix;
    return writeWhole(dir, name, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::vector<QueuedMail> MailQueue::pending(QStringList* setAside) const {
    std::vector<QueuedMail> list;
    // Names start with the UTC time in fixed width, so sorting by name is sorting by time:
    // 080000-000 comes before 080001-000 of the same day.
    const QStringList names = QDir(dir).entryList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir + QLatin1Char('/') + name;
        QFile f(path);
        // Left in place; the next call tries it again.
        if (!f.open(QIODevice::ReadOnly)) continue;
        QJsonParseError err{};
        const QJsonObject o = QJsonDocument::fromJson(f.readAll(), &err).object();
        f.close();
        QueuedMail m{.file = path,
                     .key = o.value(QStringLiteral("key")).toString(),
                     .subject = o.value(QStringLiteral("subject")).toString(),
                     .from = o.value(QStringLiteral("from")).toString(),
                     .to = {},
                     .message = o.value(QStringLiteral("message")).toString().toLatin1(),
                     .created =
                         QDateTime::fromString(o.value(QStringLiteral("created")).toString(), Qt::ISODateWithMs)};
        for (const QJsonValue v : o.value(QStringLiteral("to")).toArray())
            m.to << v.toString();
        if (err.error != QJsonParseError::NoError || m.message.isEmpty() || m.to.isEmpty() || !m.created.isValid()) {
            // QFile::rename does not overwrite, so an earlier .bad file has to go first.
            QFile::remove(path + QStringLiteral(".bad"));
            if (QFile::rename(path, path + QStringLiteral(".bad")) && setAside) *setAside << name;
            continue;
        }
        list.push_back(std::move(m));
    }
    return list;
}

bool MailQueue::remove(const QueuedMail& m) const {
    const bool ok = QFile::remove(m.file);
    if (ok) syncFolder(dir);
    return ok;
}

bool MailQueue::take(const QString& key, const QDateTime& now, qint64 seconds) {
    QJsonObject o = readThrottle(dir);
    const QDateTime last = QDateTime::fromString(o.value(key).toString(), Qt::ISODateWithMs);
    // With 3600 seconds and a note from 10:00:00, 10:59:59 is refused and 11:00:00 passes. With 0
    // seconds nothing is refused; a key without a note has no valid time and passes too.
    if (last.isValid() && last <= now && last.secsTo(now) < seconds) return false;
    o[key] = now.toString(Qt::ISODateWithMs);
    // A lost note only lets one message more through.
    (void)writeWhole(dir, QStringLiteral("throttle.json"), QJsonDocument(o).toJson(QJsonDocument::Compact));
    return true;
}

QDateTime MailQueue::taken(const QString& key) const {
    return QDateTime::fromString(readThrottle(dir).value(key).toString(), Qt::ISODateWithMs);
}
