/*
 * Sends one trial message with the installation's mail settings and tells on the console how it
 * went. The settings are checked first, so a faulty or missing server entry ends with 1 before a
 * message is built. Otherwise the message is handed straight to smtp::send, and its result decides
 * between 0 and 3.
 */
#include "app/mailtest.h"

#include "config/installsettings.h"
#include "jobs/mail/failuremail.h"
#include "jobs/mail/mailer.h"
#include "jobs/mail/mailmessage.h"
#include "platform/console.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <cstdio>

int mailTest(const QString& root) {
    const Paths paths(root);
    const InstallSettings s = InstallSettings::load(paths.installSettingsFile());
    // As the console's own characters, whatever its code page.
    auto say = [](FILE* to, const QString& text) {
        // The stream only selects the writer; nothing is written to it directly.
        if (to == stdout)
            writeOut(text + QLatin1Char('\n'));
        else
            writeErr(text + QLatin1Char('\n'));
    };
    // Comes before the empty-server check, so a fault in the settings is reported in its own
    // words.
    if (!s.mail.error.isEmpty()) {
        say(stderr, s.mail.error);
        return 1;
    }
    if (s.mail.server.isEmpty()) {
        say(stderr, QStringLiteral("ruradiz.ini: [mail] 'server' girilmemiş."));
        return 1;
    }
    const QString station = stationName(s);
    // Taken once, so the body, the date and the message id carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // The id joins the milliseconds since 1970 with a random 64-bit number in hex, so two tests in
    // the same millisecond still differ. The body fills both places in a single arg call, which
    // leaves a "%2" inside the station name untouched.
    const MailMessage m{.from = s.mail.from,
                        .to = s.mail.to,
                        .subject = QStringLiteral("Ruradiz: ") + station + QStringLiteral(" – deneme iletisi"),
                        .body = QStringLiteral("%1 sunucusundan deneme iletisi, %2.\nBu ileti geldiyse hata "
                                               "iletileri de gelecektir.\n")
                                    .arg(station, now.toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                        .date = now,
                        .messageId = QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('.') +
                                     QString::number(QRandomGenerator::global()->generate64(), 16) +
                                     QStringLiteral("@ruradiz")};
    const SmtpServer server = mailServer(s);
    say(stdout, QStringLiteral("Deneme iletisi gönderiliyor: %1:%2 → %3")
                    .arg(server.host)
                    .arg(server.port)
                    .arg(s.mail.to.join(QStringLiteral(", "))));
    const SmtpResult r = smtp::send(server, s.mail.from, s.mail.to, formatMessage(m));
    if (r.sent()) {
        say(stdout, QStringLiteral("Gönderildi. Sunucunun cevabı: ") + r.reply);
        return 0;
    }
    // The server's reply is added only when there is one and the error does not already quote it,
    // so it is not printed twice.
    say(stderr, QStringLiteral("Gönderilemedi: ") + r.error +
                    (r.reply.isEmpty() || r.error.contains(r.reply)
                         ? QString()
                         : QStringLiteral(" (sunucunun cevabı: ") + r.reply + QLatin1Char(')')));
    return 3;
}
