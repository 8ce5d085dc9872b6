// Mail against a real mail server (aiosmtpd): what arrives, and how each bad server ends.
#include "config/installsettings.h"
#include "jobs/mail/failuremail.h"
#include "jobs/mail/mailer.h"
#include "jobs/mail/mailnotifier.h"
#include "platform/clock.h"
#include "tests/support/filebytes.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/smtpserver.h"
#include "tests/support/station.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Mode = SmtpTestServer::Mode;

// Settings for a server on this machine, with its test authority and two recipients. The mail code
// takes its connect and stall limits from the ftp settings, so 3 seconds here also bound a mail
// attempt.
InstallSettings settingsFor(const SmtpTestServer& server, InstallSettings::Mail::Tls tls) {
    InstallSettings s;
    s.stationName = QStringLiteral("Merkez İstasyon");
    s.mail.server = QStringLiteral("127.0.0.1");
    s.mail.port = server.port();
    s.mail.tls = tls;
    s.mail.caFile = server.caFile();
    s.mail.from = QStringLiteral("ruradiz@istasyon.example");
    s.mail.to = QStringList{QStringLiteral("patron@zincir.example"), QStringLiteral("bt@zincir.example")};
    s.ftpConnectTimeout = 3;
    s.ftpStallTimeout = 3;
    return s;
}

// The notifier and the mailer share no object for the queue: each opens its own MailQueue on the
// same folder, and a message passes from one to the other as a file. Both get the same clock, so
// advancing it ages the messages and brings the next try nearer.
struct Rig {
    TempDir root;
    FakeClock clock{QDateTime(QDate(2027, 1, 4), QTime(10, 0))};
    InstallSettings s;
    QStringList lines;
    std::unique_ptr<MailNotifier> notifier;
    std::unique_ptr<Mailer> mailer;
    explicit Rig(InstallSettings settings) : s(std::move(settings)) {
        // The callback keeps this, so a Rig must stay where it was built; copying or moving it
        // would leave the lines going to the old place.
        auto say = [this](const Activity& e) { lines << activityLine(e); };
        notifier = std::make_unique<MailNotifier>(s, MailQueue(root.file("mail")), clock, say);
        mailer = std::make_unique<Mailer>(mailServer(s), MailQueue(root.file("mail")), clock, say);
    }
    // Counts from the folder through a fresh MailQueue, so it shows what a new process would find.
    size_t queued() const { return MailQueue(root.file("mail")).pending().size(); }
};

// An invalid date stands for a company without a good backup.
CompanyBackup company(const char* name, QDate good) {
    CompanyBackup c;
    c.firma = QString::fromUtf8(name);
    c.database = c.firma + "_2027";
    c.lastGood = good;
    return c;
}
} // namespace

// With STARTTLS and a login, and with implicit TLS: the message arrives once, and Python's mail
// parser reads the subject, the recipients and the body back unchanged; a hostile company name
// and error text add no header and no recipient.
TEST(MailSmtp, TheMessageArrivesWithItsHeadersAndBodyOverEachTls) {
    // Quote and backslash try the quoting, the CRLF with "Bcc:" tries to start a header, and the
    // empty line tries to end the headers and begin a second body.
    const QString hostile = QStringLiteral("A\"B\\C\r\nBcc: kurban@kotu.example\r\n\r\nsahte gövde");
    for (const auto& [mode, tls] : {std::pair{Mode::StartTls, InstallSettings::Mail::Tls::StartTls},
                                    std::pair{Mode::Ssl, InstallSettings::Mail::Tls::Implicit}}) {
        // The password has a semicolon and a letter outside ASCII, so the login works only if it
        // is encoded as UTF-8 and passed on whole.
        SmtpTestServer server(mode, "ruradiz", "gizli;şifre");
        InstallSettings s = settingsFor(server, tls);
        s.mail.user = "ruradiz";
        s.mail.password = "gizli;şifre";
        Rig rig(s);
        // True means that a message was put in the queue; nothing is sent before pass().
        ASSERT_TRUE(rig.notifier->runEnded(
            "yedekle", 3, {"[04/01/2027 ] " + hostile + " veritabanı yedeklenemedi: disk dolu"},
            {company("ÖRNEK AKARYAKIT", QDate(2027, 1, 3)), company("A\"B\\C\nBcc: x@y", QDate())}));
        // pass() returns how many messages are still waiting: 0 after a delivery or a drop, 1 or 2
        // in the tests below when the server is away.
        EXPECT_EQ(rig.mailer->pass(), 0) << rig.lines.join("\n").toStdString();
        const std::vector<QJsonObject> got = server.messages();
        ASSERT_EQ(got.size(), 1u) << rig.lines.join("\n").toStdString();
        const QJsonObject& m = got[0];
        EXPECT_TRUE(m["tls"].toBool());
        EXPECT_TRUE(m["auth"].toBool());
        // The envelope decides who gets the message, so it is checked apart from the To header; an
        // added address would show here.
        EXPECT_EQ(m["rcpt_tos"].toArray().toVariantList(),
                  QVariantList({"patron@zincir.example", "bt@zincir.example"}));
        EXPECT_EQ(m["mail_from"].toString(), "ruradiz@istasyon.example");
        EXPECT_EQ(m["subject"].toString(), "Ruradiz: Merkez İstasyon – yedekle hata ile bitti");
        EXPECT_EQ(m["to"].toString(), "patron@zincir.example, bt@zincir.example");
        EXPECT_TRUE(m["defects"].toArray().isEmpty()) << m["defects"].toArray().size();
        QStringList names;
        for (const QJsonValue v : m["header_names"].toArray())
            names << v.toString();
        // The full list in its order: a header started from the company name or the error text
        // would appear as a ninth name.
        EXPECT_EQ(names, QStringList({"From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type",
                                      "Content-Transfer-Encoding"}));
        const QString body = m["body"].toString();
        EXPECT_TRUE(body.contains("Merkez İstasyon sunucusunda yedekle işi 04/01/2027 10:00 tarihinde hata ile bitti."))
            << body.toStdString();
        // The odd text is not dropped but stands in the body as plain text. CRs are removed first,
        // since mail lines end in CRLF.
        EXPECT_TRUE(QString(body).remove('\r').contains("A\"B\\C\nBcc: kurban@kotu.example")) << body.toStdString();
        EXPECT_TRUE(body.contains("veritabanı yedeklenemedi: disk dolu"));
        // The clock says 4 January and the last good backup is of the 3rd, hence one day ago.
        EXPECT_TRUE(body.contains("  ÖRNEK AKARYAKIT (ÖRNEK AKARYAKIT_2027): 03/01/2027 (1 gün önce)"));
        EXPECT_TRUE(body.contains("iyi yedek yok"));
        EXPECT_TRUE(body.contains("ruradiz --history"));
        EXPECT_TRUE(rig.lines.join("\n").contains("Posta gönderildi: Ruradiz: Merkez İstasyon – yedekle hata ile "
                                                  "bitti (sunucu: 250 2.0.0 Ok: queued as test1)"))
            << rig.lines.join("\n").toStdString();
        // "gizli" is the first half of the password, so even a part of it in a line would be
        // noticed.
        EXPECT_FALSE(rig.lines.join("\n").contains("gizli")) << "the password is never told";
        EXPECT_EQ(rig.queued(), 0u);
    }
}

// STARTTLS is required: a server that does not offer it gets nothing, and neither does one
// whose certificate the authority did not sign, nor a login it refuses.
TEST(MailSmtp, NoTlsNoCertificateOrAWrongLoginSendsNothing) {
    SmtpTestServer plain(Mode::Plain);
    // Calls the sender directly, without a queue, to see the result of a single attempt. The
    // settings ask for STARTTLS, which this server does not offer, and there must be no fallback
    // to an open connection.
    const SmtpResult noTls = smtp::send(mailServer(settingsFor(plain, InstallSettings::Mail::Tls::StartTls)), "a@x",
                                        {"b@x"}, "Subject: x\r\n\r\nx\r\n");
    EXPECT_FALSE(noTls.sent());
    EXPECT_TRUE(plain.messages().empty());

    SmtpTestServer tls(Mode::StartTls, "u", "dogru");
    InstallSettings s = settingsFor(tls, InstallSettings::Mail::Tls::StartTls);
    // The login is right here, so the certificate is the only thing that can stop the message.
    s.mail.caFile.clear(); // the system's store knows no test authority
    s.mail.user = "u";
    s.mail.password = "dogru";
    EXPECT_FALSE(smtp::send(mailServer(s), "a@x", {"b@x"}, "Subject: x\r\n\r\nx\r\n").sent());
    // The authority is back and the password wrong, so this attempt gets through TLS and ends at
    // the login.
    s.mail.caFile = tls.caFile();
    s.mail.password = "yanlis-sifre";
    const SmtpResult denied = smtp::send(mailServer(s), "a@x", {"b@x"}, "Subject: x\r\n\r\nx\r\n");
    // A refused login is the server's answer and not a lost connection, and the kind keeps the two
    // apart.
    EXPECT_EQ(denied.kind, SmtpResult::Kind::Refused) << denied.error.toStdString() << denied.reply.toStdString();
    EXPECT_FALSE(denied.error.contains("yanlis-sifre"));
    EXPECT_TRUE(tls.messages().empty());
}

// A refusing server: the message is dropped at once with the server's answer. A silent and a
// trickling server: ended by the time rules with their line, the message kept for later.
TEST(MailSmtp, RefusingSilentAndTricklingServersEndByTheirRule) {
    {
        SmtpTestServer server(Mode::Refuse);
        Rig rig(settingsFor(server, InstallSettings::Mail::Tls::None));
        ASSERT_TRUE(rig.notifier->runEnded("export", 3, {"hata"}, {}));
        // 0 although nothing was delivered: the server has answered for good, so the message
        // leaves the queue and is not tried again.
        EXPECT_EQ(rig.mailer->pass(), 0);
        EXPECT_EQ(rig.queued(), 0u);
        ASSERT_EQ(rig.lines.size(), 1);
        EXPECT_TRUE(rig.lines[0].startsWith("[04/01/2027 ] Posta sunucusu iletiyi reddetti, bırakıldı: Ruradiz: "
                                            "Merkez İstasyon – export hata ile bitti: "))
            << rig.lines[0].toStdString();
        // The server's own code stands in the line, so the reader sees who refused and why.
        EXPECT_TRUE(rig.lines[0].contains("550")) << rig.lines[0].toStdString();
    }
    for (const Mode mode : {Mode::Silent, Mode::Trickle}) {
        SmtpTestServer server(mode);
        Rig rig(settingsFor(server, InstallSettings::Mail::Tls::None));
        ASSERT_TRUE(rig.notifier->runEnded("export", 3, {"hata"}, {}));
        // Measures the real time, as the limits on the connection do not follow the FakeClock.
        QElapsedTimer t;
        t.start();
        // The message is still waiting: a server that does not answer in time may do so later.
        EXPECT_EQ(rig.mailer->pass(), 1);
        EXPECT_LT(t.elapsed(), 15000) << "connect 3 s + stall 3 s + the message at the minimum rate";
        ASSERT_EQ(rig.lines.size(), 1);
        EXPECT_TRUE(rig.lines[0].startsWith("[04/01/2027 ] Posta gönderilemedi, yeniden denenecek: "))
            << rig.lines[0].toStdString();
        // Silence and trickling may end by different limits, so the line may name either a rule or
        // the time limit.
        EXPECT_TRUE(rig.lines[0].contains("kuralı") || rig.lines[0].contains("süre sınırı"))
            << rig.lines[0].toStdString();
        EXPECT_EQ(rig.queued(), 1u);
    }
}

// Ten failures in an hour send one message; a server down for an hour and then up gets the
// queued messages once each; one still unsent after 24 hours is dropped with a line.
TEST(MailSmtp, DownForAnHourThenUpGetsEachMessageOnce) {
    SmtpTestServer server(Mode::Plain);
    Rig rig(settingsFor(server, InstallSettings::Mail::Tls::None));
    // The settings took the port while the server ran. It is stopped only now, so the attempts go
    // to an address where it will answer again later.
    server.stop();
    // Failures at 0, 5 and so on to 45 minutes, all within the hour that the first message covers.
    // After the loop the clock stands 50 minutes past the start.
    for (int i = 0; i < 10; ++i, rig.clock.advance(5 * 60)) {
        rig.notifier->runEnded("yedekle", 3, {QString("hata %1").arg(i)}, {});
        rig.mailer->pass();
    }
    EXPECT_EQ(rig.queued(), 1u);
    EXPECT_EQ(rig.lines.filter("Posta gönderilemedi").size(), 1) << "said once while the server is away";
    // 65 minutes after the first message the hour is over, so the next failure of the same job
    // gets a message of its own.
    rig.clock.advance(15 * 60);
    rig.notifier->runEnded("yedekle", 3, {"hata 10"}, {});
    EXPECT_EQ(rig.queued(), 2u);
    server.start();
    // Backoff: the next try comes at its time, not at once.
    ASSERT_TRUE(rig.mailer->nextTry().isValid());
    if (rig.mailer->nextTry() > rig.clock.now()) {
        // Before its time pass() does not even try: both messages stay, and the server, which is
        // up again, receives nothing.
        EXPECT_EQ(rig.mailer->pass(), 2);
        EXPECT_TRUE(server.messages().empty());
    }
    // Jumps to the time the mailer has set, so the test does not depend on the length of the
    // backoff.
    rig.clock.set(rig.mailer->nextTry());
    EXPECT_EQ(rig.mailer->pass(), 0) << rig.lines.join("\n").toStdString();
    // Another pass sends nothing again, as a delivered message is out of the queue.
    EXPECT_EQ(rig.mailer->pass(), 0);
    const std::vector<QJsonObject> got = server.messages();
    ASSERT_EQ(got.size(), 2u);
    // Oldest first. The first message holds only the failure that caused it; the nine that
    // followed within the hour are not added to it.
    EXPECT_TRUE(got[0]["body"].toString().contains("hata 0"));
    EXPECT_FALSE(got[0]["body"].toString().contains("hata 1"));
    EXPECT_TRUE(got[1]["body"].toString().contains("hata 10"));

    // 24 hours later a message nobody could send goes, with its line.
    server.stop();
    rig.clock.advance(2 * 3600);
    ASSERT_TRUE(rig.notifier->runEnded("export", 3, {"hata"}, {}));
    // At exactly 24 hours the message is already too old. It is dropped, so pass() returns 0, and
    // the line carries the date of the next day.
    rig.clock.advance(24 * 3600);
    EXPECT_EQ(rig.mailer->pass(), 0);
    EXPECT_EQ(rig.queued(), 0u);
    EXPECT_EQ(rig.lines.last(), "[05/01/2027 ] Posta 24 saatte gönderilemedi, bırakıldı: Ruradiz: Merkez İstasyon – "
                                "export hata ile bitti")
        << rig.lines.join("\n").toStdString();
}

// A program killed while it tries to send loses no message: the next one sends it.
TEST(MailSmtp, KilledWhileSendingLosesNoMessage) {
    SmtpTestServer silent(Mode::Silent);
    TempDir root;
    // A real process is needed, because SIGKILL leaves no destructor or handler a chance to put
    // the queue in order.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstallSettings s = settingsFor(silent, InstallSettings::Mail::Tls::None);
        // Ten minutes of patience, so the child is still waiting for the silent server when the
        // signal comes.
        s.ftpStallTimeout = 600;
        SystemClock clock;
        MailNotifier n(s, MailQueue(root.file("mail")), clock, {});
        Mailer m(mailServer(s), MailQueue(root.file("mail")), clock, {});
        n.runEnded("yedekle", 3, {"disk dolu"}, {});
        m.pass();
        // Leaves without destructors, which would otherwise clear away the folder and the server
        // the parent still uses, and without running the remaining tests in the child.
        _exit(0);
    }
    // The message is written to the folder before the attempt to send; once the file is there,
    // killing the child can no longer lose it.
    EXPECT_TRUE(pollFor([&] { return !QDir(root.file("mail")).entryList({"*.mail"}, QDir::Files).isEmpty(); }));
    QThread::msleep(300); // the child is in the talk with the silent server
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Shows that the child was killed in the middle. Had it ended by itself, what follows would
    // prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));

    SmtpTestServer server(Mode::Plain);
    InstallSettings s = settingsFor(server, InstallSettings::Mail::Tls::None);
    SystemClock clock;
    // No notifier this time: the message can come only from the file the killed process left.
    Mailer m(mailServer(s), MailQueue(root.file("mail")), clock, {});
    EXPECT_EQ(m.pass(), 0);
    // One message, not two: the broken attempt with the silent server did not count as a delivery
    // and left no second copy.
    ASSERT_EQ(server.messages().size(), 1u);
    EXPECT_TRUE(server.messages()[0]["body"].toString().contains("disk dolu"));
}

// --mail-test sends one message at once and prints the server's answer; a server away is exit 3.
TEST(MailSmtp, MailTestSaysWhatTheServerAnswered) {
    SmtpTestServer server(Mode::StartTls);
    TempDir root;
    // The file begins with the UTF-8 byte order mark, and the station's name has a letter outside
    // ASCII that must arrive whole in the subject.
    writeFile(root.file("TervanVizedar/ruradiz.ini"),
              QString("[station]\nname=Şube 7\n[mail]\nserver=localhost\nport=%1\nfrom=r@x.example\n"
                      "to=a@x.example\nca_file=%2\n")
                  .arg(server.port())
                  .arg(server.caFile())
                  .toUtf8()
                  .prepend("\xEF\xBB\xBF"));
    ProgramRun r = runProgram({"--root", root.path(), "--mail-test"}, 60000);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Gönderildi. Sunucunun cevabı: 250 2.0.0 Ok: queued as test1")) << r.out.toStdString();
    ASSERT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(server.messages()[0]["subject"].toString(), "Ruradiz: Şube 7 – deneme iletisi");
    server.stop();
    // The settings still name the port of the stopped server. The answer now goes to the error
    // output, with exit status 3.
    r = runProgram({"--root", root.path(), "--mail-test"}, 60000);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("Gönderilemedi: ")) << r.err.toStdString();
}
