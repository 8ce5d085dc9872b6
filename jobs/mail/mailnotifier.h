#pragma once

#include "config/installsettings.h"
#include "jobs/activity.h"
#include "jobs/history/backupstate.h"
#include "jobs/mail/mailqueue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Clock;

// What is mailed, by [mail] on: a failed run (every run with `always`), backups grown too old,
// copies off the machine missing, old or failed, the day's summary at [mail] daily. At most one message per job and
// hour; a reminder of old backups once a day, unless another company joins them. Messages go to the queue only; the
// mailer sends them.
class MailNotifier {
public:
    using Lines = std::function<void(const Activity&)>;

    MailNotifier(const InstallSettings& s, MailQueue queue, Clock& clock, Lines lines);
    // Mail is set up, usable and not switched off.
    bool active() const;

    // True when a message was queued.
    bool runEnded(const QString& job, int status, const QStringList& errorLines,
                  const std::vector<CompanyBackup>& companies);
    // The companies whose last good backup is too old, now.
    bool backupsTooOld(const QStringList& names, const std::vector<CompanyBackup>& companies);
    // The companies whose copy off the machine is missing, too old or failed, with a line each.
    bool offsiteAtRisk(const QStringList& names, const QStringList& lines, const std::vector<CompanyBackup>& companies);
    // The day's summary is due (set, its minute passed today, not sent today).
    bool dailyDue() const;
    bool daily(const QString& text);

private:
    bool queue(const QString& key, qint64 seconds, const QString& subject, const QString& body);
    bool remind(const QString& key, QStringList& known, const QStringList& names, const QString& job,
                const QStringList& lines, const std::vector<CompanyBackup>& companies);

    const InstallSettings& s;
    MailQueue q;
    Clock& clock;
    Lines lines;
    QString station;
    QStringList oldKnown;     // the companies of the last reminder of old backups
    QStringList offsiteKnown; // and of copies off the machine at risk
};
