#pragma once

#include "config/result.h"
#include "jobs/mail/mailmessage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class Paths;

// A message waiting in the queue folder, one file each.
struct QueuedMail {
    QString file; // its path
    QString key;  // what it is about (a job's name), for the lines
    QString subject;
    QString from;
    QStringList to;
    QByteArray message; // as it goes on the wire
    QDateTime created;
};

// The messages not sent yet, in TervanVizedar/mail/ under the root: each written whole under a
// temporary name, then renamed and its folder synced, before anyone tries to send it, so a killed
// program or a dead server loses none. Also keeps when each key was last queued, so that several
// programs in a row (--run after --run) share the one-an-hour rule.
class MailQueue {
public:
    explicit MailQueue(QString folder);
    static QString folderOf(const Paths& paths);
    const QString& folder() const { return dir; }

    // A Failure with the reason when the message could not be stored.
    Result<> add(const MailMessage& m, const QString& key, const QDateTime& created);
    // Oldest first. A file that cannot be read is set aside (renamed .bad) and named in `setAside`.
    std::vector<QueuedMail> pending(QStringList* setAside = nullptr) const;
    bool remove(const QueuedMail& m) const;

    // True when `key` was not queued within `seconds` before `now` (a time after `now`, a clock
    // set back, counts as long ago); then notes `now` for it. Same rule for the day's summary.
    bool take(const QString& key, const QDateTime& now, qint64 seconds);
    // The time noted for `key`, invalid when none.
    QDateTime taken(const QString& key) const;

private:
    QString dir;
};
