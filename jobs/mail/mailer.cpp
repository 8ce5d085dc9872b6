/*
 * Delivers the queued mail from a thread of its own. MailWorker calls Mailer::pass in a loop; pass
 * hands the waiting messages to smtp::send and removes those that are sent, refused or too old.
 * Other failures end the pass and set retryAt, which holds back later passes while the messages
 * stay in the queue.
 */
#include "jobs/mail/mailer.h"

#include "config/installsettings.h"
#include "platform/clock.h"

#include <algorithm>
#include <chrono>

SmtpServer mailServer(const InstallSettings& s) {
    SmtpServer m;
    m.host = s.mail.server;
    m.port = s.mail.effectivePort();
    m.tls = s.mail.tls == InstallSettings::Mail::Tls::Implicit ? SmtpServer::Tls::Implicit
            : s.mail.tls == InstallSettings::Mail::Tls::None   ? SmtpServer::Tls::None
                                                               : SmtpServer::Tls::StartTls;
    m.user = s.mail.user;
    m.password = s.mail.password;
    m.caFile = s.mail.caFile;
    m.connectTimeout = s.ftpConnectTimeout;
    m.stallTimeout = s.ftpStallTimeout;
    m.minRate = s.ftpMinRate;
    return m;
}

Mailer::Mailer(SmtpServer server, MailQueue queue, Clock& clock, Lines lines)
    : server(std::move(server)), q(std::move(queue)), clock(clock), lines(std::move(lines)) {}

void Mailer::say(Activity::Kind kind, const QString& text) {
    if (lines) lines(dayLine(kind, clock.now(), text));
}

int Mailer::pass(const std::atomic<bool>* cancel) {
    QStringList setAside;
    std::vector<QueuedMail> waiting = q.pending(&setAside);
    for (const QString& name : setAside)
        say(Activity::Kind::Warning,
            QStringLiteral("Posta kuyruğunda okunamayan dosya ayrıldı: ") + name + QStringLiteral(".bad"));
    const QDateTime now = clock.now();
    int left = int(waiting.size());
    for (const QueuedMail& m : waiting) {
        if (cancel && cancel->load()) break;
        // Age comes before the retry wait, so a message also expires while the server is being
        // left alone.
        if (m.created.secsTo(now) >= keepSeconds) {
            q.remove(m);
            --left;
            say(Activity::Kind::Error, QStringLiteral("Posta 24 saatte gönderilemedi, bırakıldı: ") + m.subject);
            continue;
        }
        if (retryAt.isValid() && now < retryAt) break;
        const SmtpResult r = smtp::send(server, m.from, m.to, m.message, cancel);
        if (r.sent()) {
            q.remove(m);
            --left;
            failures = 0;
            retryAt = {};
            toldDown = false;
            say(Activity::Kind::Information,
                QStringLiteral("Posta gönderildi: ") + m.subject +
                    (r.reply.isEmpty() ? QString() : QStringLiteral(" (sunucu: ") + r.reply + QLatin1Char(')')));
            continue;
        }
        // A refusal concerns this message alone: the loop goes on to the next one, and the count
        // of failures stays as it was.
        if (r.kind == SmtpResult::Kind::Refused) {
            q.remove(m);
            --left;
            say(Activity::Kind::Error, QStringLiteral("Posta sunucusu iletiyi reddetti, bırakıldı: ") + m.subject +
                                           QStringLiteral(": ") + r.error);
            continue;
        }
        // A send cut short by the stop says nothing about the server, so it is not counted.
        if (cancel && cancel->load()) break;
        ++failures;
        // Failures 1, 2 and 5 wait 60, 120 and 960 seconds; the sixth would give 1920 and is cut
        // to 1800. The inner min keeps the shift at 5 at most.
        const qint64 wait = std::min<qint64>(60LL << std::min(failures - 1, 5), 1800);
        retryAt = now.addSecs(wait);
        // One warning per outage: only a message that is sent clears the flag.
        if (!toldDown) {
            toldDown = true;
            say(Activity::Kind::Warning, QStringLiteral("Posta gönderilemedi, yeniden denenecek: ") + r.error);
        }
        break;
    }
    return left;
}

MailWorker::MailWorker(Mailer& mailer) : mailer(mailer) {
    thread = Executor::start(QStringLiteral("mail"), [this](const StopToken&) {
        while (!stopping) {
            this->mailer.pass(&stopping);
            std::unique_lock lock(mutex);
            // A wake() during a pass leaves woken set, so this returns at once.
            cv.wait_for(lock, std::chrono::seconds(5), [this] { return woken || stopping.load(); });
            woken = false;
        }
    });
}

MailWorker::~MailWorker() {
    {
        // Set under the mutex, so the worker cannot test the condition, miss the notice and sleep
        // on.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    cv.notify_all();
    thread.wait();
}

void MailWorker::wake() {
    {
        std::lock_guard lock(mutex);
        woken = true;
    }
    cv.notify_all();
}
