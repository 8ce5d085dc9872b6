#pragma once

#include "base/executor.h"
#include "jobs/activity.h"
#include "jobs/mail/mailqueue.h"
#include "platform/smtpclient.h"

#include <QDateTime>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class Clock;
struct InstallSettings;

// The mail server of the settings, with the transfer limits of the FTP windows.
SmtpServer mailServer(const InstallSettings& s);

// Sends the queued messages. A server that cannot be reached is tried again later, waiting
// longer each time (one minute, doubling, at most half an hour); a message still not sent 24
// hours after it was queued is dropped, and one the server refuses is dropped at once, each
// with a line.
class Mailer {
public:
    // Where its lines go: each an entry of the day ("[dd/mm/yyyy ] " + text) of its kind.
    using Lines = std::function<void(const Activity&)>;
    static constexpr qint64 keepSeconds = 24 * 3600;

    Mailer(SmtpServer server, MailQueue queue, Clock& clock, Lines lines);

    // Tries the messages that are due, oldest first, until the server fails; how many wait still.
    int pass(const std::atomic<bool>* cancel = nullptr);
    // When the next pass may reach the server (invalid: at once).
    QDateTime nextTry() const { return retryAt; }
    MailQueue& queue() { return q; }

private:
    void say(Activity::Kind kind, const QString& text);

    SmtpServer server;
    MailQueue q;
    Clock& clock;
    Lines lines;
    int failures = 0;  // passes in a row that could not send
    QDateTime retryAt; // no pass reaches the server before this
    bool toldDown = false;
};

// The mail's own worker thread: a pass when woken and every few seconds, so that no job ever
// waits for a mail server.
class MailWorker {
public:
    explicit MailWorker(Mailer& mailer);
    ~MailWorker();
    MailWorker(const MailWorker&) = delete;
    MailWorker& operator=(const MailWorker&) = delete;
    void wake();

private:
    Mailer& mailer;
    std::mutex mutex;
    std::condition_variable cv;
    bool woken = false;
    std::atomic<bool> stopping{false};
    Task thread;
};
