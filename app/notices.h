#pragma once

#include "jobs/history/history.h"
#include "jobs/mail/mailer.h"
#include "jobs/mail/mailnotifier.h"

#include <QObject>
#include <QTimer>
#include <memory>

class Assistant;

// What follows the end of every job's run, in the resident program and in --run alike: mail on
// failure ([mail]), the monitoring file ([monitor] folder) and the system's event log. Lives on
// the thread of `a`, whose tables it reads.
class RunNotices : public QObject {
    Q_OBJECT
public:
    // With `resident` the mail goes out on its own worker and a timer looks every minute for the
    // day's summary and for backups grown old; a --run sends with sendNow() before it ends.
    RunNotices(Assistant& a, History* history, bool resident, QObject* parent = nullptr);
    ~RunNotices() override;

    void jobEnded(const JobEnd& end);
    // The summary when due, and a reminder of backups grown too old.
    void look();
    // Tries what waits in the queue once, within the transfer limits; what cannot go stays for
    // the resident program. False when something stays.
    bool sendNow();

private:
    std::vector<CompanyBackup> companies(bool reread);
    void writeMonitor(bool reread);

    Assistant& a;
    MailNotifier notifier;
    Mailer mailer;
    std::unique_ptr<MailWorker> worker;
    QTimer minute;
    int ticks = 0;
    bool monitorFailing = false;
    QStringList lastOld;
    QStringList lastOffsite;
};
