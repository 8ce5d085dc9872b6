// The mail settings, the message on the wire and what is queued when, without a mail server.
#include "config/installsettings.h"
#include "jobs/mail/mailmessage.h"
#include "jobs/mail/mailnotifier.h"
#include "jobs/mail/mailqueue.h"
#include "platform/clock.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"

#include <QDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {
InstallSettings::Mail mailOf(TempDir& dir, const char* text) {
    writeFile(dir.file("ruradiz.ini"), text);
    return InstallSettings::load(dir.file("ruradiz.ini")).mail;
}

// The header lines of a message: up to the first empty line, folded lines joined.
QStringList headers(const QByteArray& message) {
    QStringList out;
    for (const QByteArray& line : message.left(message.indexOf("\r\n\r\n")).split('\n')) {
        const QString l = QString::fromLatin1(line).chopped(line.endsWith('\r') ? 1 : 0);
        if (l.startsWith(u' ') && !out.isEmpty())
            out.last() += l;
        else
            out << l;
    }
    return out;
}

QString decodeWords(const QByteArray& subject) {
    QByteArray bytes;
    for (const QByteArray& word : subject.simplified().split(' ')) {
        EXPECT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.constData();
        bytes += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    return QString::fromUtf8(bytes);
}
} // namespace

TEST(MailSettings, EntriesAreReadAndUnusableOnesNamed) {
    TempDir dir;
    const struct {
        const char* ini;
        int port;
        InstallSettings::Mail::Tls tls;
        InstallSettings::Mail::When on;
        int recipients;
        const char* error; // the entry named, "" for none
    } cases[] = {
        {"", 587, InstallSettings::Mail::Tls::StartTls, InstallSettings::Mail::When::Failure, 0, ""},
        {"[mail]\nserver=smtp.example\nfrom=a@example.com\nto=b@example.com, c@example.com ,\ntls=ssl\non=always\n",
         465, InstallSettings::Mail::Tls::Implicit, InstallSettings::Mail::When::Always, 2, ""},
        {"[mail]\nserver=s\nport=2525\nfrom=a@x\nto=b@x\ntls=none\non=off\n", 2525, InstallSettings::Mail::Tls::None,
         InstallSettings::Mail::When::Off, 1, ""},
        // Never less protection than asked for: an unknown tls keeps starttls and is named.
        {"[mail]\nserver=s\nfrom=a@x\nto=b@x\ntls=maybe\n", 587, InstallSettings::Mail::Tls::StartTls,
         InstallSettings::Mail::When::Failure, 1, "'tls'"},
        {"[mail]\nserver=s\nfrom=a@x\nto=b@x\nport=70000\n", 587, InstallSettings::Mail::Tls::StartTls,
         InstallSettings::Mail::When::Failure, 1, "'port'"},
        {"[mail]\nserver=s\nfrom=a@x\nto=b@x\ndaily=25:00\n", 587, InstallSettings::Mail::Tls::StartTls,
         InstallSettings::Mail::When::Failure, 1, "'daily'"},
        // A recipient that could carry a header or a second address is refused, the others kept.
        {"[mail]\nserver=s\nfrom=a@x\nto=b@x, \"x\" <c@x>, d@x\\r\\nBcc: e@x, f@x\n", 587,
         InstallSettings::Mail::Tls::StartTls, InstallSettings::Mail::When::Failure, 2, "'to'"},
        {"[mail]\nserver=s\nfrom=a@x>\r\nto=b@x\n", 587, InstallSettings::Mail::Tls::StartTls,
         InstallSettings::Mail::When::Failure, 1, "'from'"},
        {"[mail]\nserver=s\nfrom=a@x\n", 587, InstallSettings::Mail::Tls::StartTls,
         InstallSettings::Mail::When::Failure, 0, "'to'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        const InstallSettings::Mail m = mailOf(dir, c.ini);
        EXPECT_EQ(m.effectivePort(), c.port);
        EXPECT_EQ(m.tls, c.tls);
        EXPECT_EQ(m.on, c.on);
        EXPECT_EQ(m.to.size(), c.recipients) << m.to.join(",").toStdString();
        if (*c.error)
            EXPECT_TRUE(m.error.contains(c.error)) << m.error.toStdString();
        else
            EXPECT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    }
    const InstallSettings::Mail daily = mailOf(dir, "[mail]\nserver=s\nfrom=a@x\nto=b@x\ndaily=7:05\npassword=p;q\n");
    EXPECT_EQ(daily.daily, QTime(7, 5));
    EXPECT_EQ(daily.password, "p;q");
}

TEST(MailMessage, TextsWithLineBreaksAddNoHeaderAndKeepTheirCharacters) {
    const QString hostile = QStringLiteral("A\"B\\C\r\nBcc: kurban@example.com\nX-Evil: 1 İĞŞÇÖÜ ığşçöü – ");
    const QString subject = QStringLiteral("Ruradiz: İstasyon – yedekle hata ile bitti ") + hostile + QString(40, u'ş');
    const QString body = QStringLiteral("Hata: ") + hostile + QStringLiteral("\n.\n. tek nokta\nson boşluk \n") +
                         QString(200, u'ğ') + QStringLiteral("=eşit\n");
    const QByteArray m = formatMessage({.from = "ruradiz@example.com",
                                        .to = {"a@example.com", "b@example.com"},
                                        .subject = subject,
                                        .body = body,
                                        .date = QDateTime(QDate(2027, 1, 4), QTime(11, 0), QTimeZone(3 * 3600)),
                                        .messageId = "1.2@ruradiz"});
    for (const char c : m)
        ASSERT_TRUE(uchar(c) < 128) << "7-bit on the wire";
    for (const QByteArray& line : m.split('\n'))
        EXPECT_LE(line.size(), 77) << line.constData(); // 76 and the CR
    const QStringList h = headers(m);
    QStringList names;
    for (const QString& line : h)
        names << line.section(u':', 0, 0);
    EXPECT_EQ(names, QStringList({"From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
                                  "Content-Transfer-Encoding"}));
    EXPECT_EQ(h[1], "To: a@example.com, b@example.com");
    EXPECT_EQ(h[3], "Date: Mon, 04 Jan 2027 11:00:00 +0300");
    // A message made without a time gets the time it is made, never a day name out of its table.
    EXPECT_TRUE(mailDate({}).contains(QDateTime::currentDateTime().toString("yyyy").toLatin1()));
    const QString decoded = decodeWords(h[2].mid(9).toLatin1());
    EXPECT_EQ(decoded, subject.simplified().replace("\r", " ").simplified()) << "line breaks become blanks";
    EXPECT_FALSE(decoded.contains('\n'));

    // The body: a real decoder gives back the text, line ends as CRLF.
    const QByteArray qp = m.mid(m.indexOf("\r\n\r\n") + 4);
    EXPECT_TRUE(qp.contains("\r\n=2E\r\n")) << "a lone dot is encoded";
    EXPECT_TRUE(qp.contains("son bo=C5=9Fluk=20\r\n")) << "a trailing blank is encoded";
    QByteArray back;
    for (qsizetype i = 0; i < qp.size(); ++i) {
        if (qp[i] == '=' && qp.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (qp[i] == '=') {
            back += char(qp.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            back += qp[i];
        }
    }
    QString expected = body;
    expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_EQ(QString::fromUtf8(back), expected + "\r\n");
}

TEST(MailNotifier, OneMessagePerJobAndHourAndOneSummaryADay) {
    TempDir root;
    FakeClock clock(QDateTime(QDate(2027, 1, 4), QTime(10, 0)));
    InstallSettings s;
    s.stationName = "Merkez";
    s.mail.server = "127.0.0.1";
    s.mail.from = "r@x";
    s.mail.to = QStringList{"a@x"};
    s.mail.daily = QTime(8, 0);
    QStringList lines;
    MailNotifier n(s, MailQueue(root.file("mail")), clock, [&](const Activity& e) { lines << activityLine(e); });
    MailQueue q(root.file("mail"));
    // Ten failures in an hour: one message; the hour after: the next.
    int queued = 0;
    for (int i = 0; i < 10; ++i, clock.advance(5 * 60))
        queued += n.runEnded("yedekle", 3, {"hata"}, {});
    EXPECT_EQ(queued, 1);
    EXPECT_TRUE(n.runEnded("export", 3, {"hata"}, {})) << "each job has its own hour";
    EXPECT_FALSE(n.runEnded("kredibakiye", 0, {}, {})) << "a run that went well is not mailed by default";
    clock.advance(15 * 60);
    EXPECT_TRUE(n.runEnded("yedekle", 3, {"hata"}, {}));
    const std::vector<QueuedMail> waiting = q.pending();
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(waiting[0].subject, "Ruradiz: Merkez – yedekle hata ile bitti");
    EXPECT_EQ(waiting[1].subject, "Ruradiz: Merkez – export hata ile bitti");

    // A second program in a row (a --run after a --run) shares the rule.
    MailNotifier other(s, MailQueue(root.file("mail")), clock, {});
    EXPECT_FALSE(other.runEnded("yedekle", 3, {"hata"}, {}));
    // A clock set back does not silence the job for good.
    clock.advance(-2 * 3600);
    EXPECT_TRUE(other.runEnded("yedekle", 3, {"hata"}, {}));

    // The summary: due after its minute, once a day.
    clock.set(QDateTime(QDate(2027, 1, 5), QTime(7, 59)));
    EXPECT_FALSE(n.dailyDue());
    clock.set(QDateTime(QDate(2027, 1, 5), QTime(8, 0)));
    ASSERT_TRUE(n.dailyDue());
    EXPECT_TRUE(n.daily("durum"));
    clock.advance(4 * 3600);
    EXPECT_FALSE(n.dailyDue());
    clock.set(QDateTime(QDate(2027, 1, 6), QTime(9, 30)));
    EXPECT_TRUE(n.dailyDue()) << "a program that was not running at 08:00 sends it when it can";

    // Old backups: once, again when another company joins, else once a day.
    EXPECT_TRUE(n.backupsTooOld({"ABC"}, {}));
    EXPECT_FALSE(n.backupsTooOld({"ABC"}, {}));
    EXPECT_TRUE(n.backupsTooOld({"ABC", "DEF"}, {}));
    clock.advance(25 * 3600);
    EXPECT_TRUE(n.backupsTooOld({"ABC", "DEF"}, {}));
    EXPECT_TRUE(lines.isEmpty()) << lines.join("\n").toStdString();

    // Switched off, nothing is queued.
    s.mail.on = InstallSettings::Mail::When::Off;
    clock.advance(2 * 3600);
    EXPECT_FALSE(n.runEnded("duzenle", 3, {"hata"}, {}));
}

TEST(MailQueue, AnUnreadableFileIsSetAsideAndAFullFolderSaysSo) {
    TempDir root;
    MailQueue q(root.file("mail"));
    const Result<> added =
        q.add({.from = "a@x", .to = {"b@x"}, .subject = "s", .body = "b", .date = {}, .messageId = "m"}, "k",
              QDateTime::currentDateTime());
    ASSERT_TRUE(added) << added.error().text.toStdString();
    writeFile(root.file("mail/20260101-000000-000-deadbeef.mail"), "{ torn");
    writeFile(root.file("mail/notes.txt"), "not ours");
    QStringList aside;
    EXPECT_EQ(q.pending(&aside).size(), 1u);
    EXPECT_EQ(aside, QStringList{"20260101-000000-000-deadbeef.mail"});
    EXPECT_TRUE(QFile::exists(root.file("mail/20260101-000000-000-deadbeef.mail.bad")));
    EXPECT_TRUE(QFile::exists(root.file("mail/notes.txt")));

    // A folder that cannot be made: the reason, nothing pretended.
    writeFile(root.file("file"), "x");
    MailQueue blocked(root.file("file/mail"));
    const Result<> refused =
        blocked.add({.from = "a@x", .to = {"b@x"}, .subject = "s", .body = "b", .date = {}, .messageId = "m"}, "k",
                    QDateTime::currentDateTime());
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().text.isEmpty());
}
