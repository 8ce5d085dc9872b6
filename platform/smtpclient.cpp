/*
 * Sends one finished mail message over SMTP or SMTPS with libcurl, blocking until the server has
 * accepted it, the attempt has failed or the caller has cancelled. A single Talk is handed to the
 * three callbacks: it feeds the message out, keeps the latest reply line and carries the cancel
 * flag in. Afterwards curl's result and the server's reply code decide the kind of the SmtpResult,
 * which keeps its initial kind when no case fits.
 */
#include "platform/smtpclient.h"

#include <QElapsedTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace {
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Talk {
    QByteArray message;
    qsizetype sent = 0;
    QByteArray lastReply;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::atomic<bool>* cancel = nullptr;
};

// A nonzero answer makes curl abort the transfer. Curl calls this about once a second even when
// nothing moves, so a cancel is also noticed while waiting.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Talk*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

size_t readMessage(char* buffer, size_t size, size_t count, void* user) {
    auto* t = static_cast<Talk*>(user);
    // Never hands out more than is left; once everything is sent this gives 0, which tells curl
    // that the message has ended.
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), t->message.size() - t->sent);
    std::memcpy(buffer, t->message.constData() + t->sent, size_t(n));
    t->sent += n;
    return size_t(n);
}

size_t replyLine(char* data, size_t size, size_t count, void* user) {
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Keeps only lines that begin with three digits, such as "250 OK"; in a reply of several lines
    // the last one stays.
    if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
        std::isdigit(uchar(line[2])))
        static_cast<Talk*>(user)->lastReply = line;
    // Any other count would make curl stop with a write error, so skipped lines are reported as
    // taken too.
    return size * count;
}

QByteArray angle(const QString& address) {
    return '<' + address.toUtf8() + '>';
}
} // namespace

namespace smtp {
SmtpResult send(const SmtpServer& server, const QString& from, const QStringList& to, const QByteArray& message,
                const std::atomic<bool>* cancel) {
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return {SmtpResult::Kind::Failed, QStringLiteral("curl_easy_init failed"), {}};
    CURL* c = curl.get();
    Talk talk;
    talk.message = message;
    talk.cancel = cancel;

    QString host = server.host.trimmed();
    // A bare IPv6 address such as ::1 becomes [::1], or its colons would run into the port.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))) host = '[' + host + ']';
    // The path of an SMTP URL is the name curl gives in its EHLO greeting.
    const QByteArray url =
        (server.tls == SmtpServer::Tls::Implicit ? QByteArrayLiteral("smtps://") : QByteArrayLiteral("smtp://")) +
        QUrl::toPercentEncoding(host, "[]:") + ':' + QByteArray::number(server.port) + "/ruradiz";
    const QByteArray user = server.user.toUtf8(), password = server.password.toUtf8();
    const QByteArray caFile = server.caFile.toLocal8Bit(), sender = angle(from);
    std::unique_ptr<curl_slist, SlistDeleter> recipients;
    for (const QString& r : to)
        recipients.reset(curl_slist_append(recipients.release(), angle(r).constData()));

    const int connectTimeout = std::max(1, server.connectTimeout), stall = std::max(1, server.stallTimeout);
    const long minRate = std::max(1, server.minRate);
    // Time to connect, one stall and the message at the lowest allowed rate; the extra second
    // makes up for the division rounding down. With 10 s, 30 s and 50500 bytes at 1000 bytes/s: 10
    // + 30 + 50 + 1 = 91 s.
    const long deadline = connectTimeout + stall + long(message.size() / minRate) + 1;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, talk.errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(connectTimeout));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(stall));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, minRate);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(stall));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, deadline);
    if (server.tls != SmtpServer::Tls::None) {
        // STARTTLS is required, never skipped when the server does not offer it.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    }
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, sender.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &talk);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, replyLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &talk);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &talk);

    QElapsedTimer watch;
    watch.start();
    const CURLcode code = curl_easy_perform(c);
    SmtpResult r;
    r.reply = QString::fromUtf8(talk.lastReply);
    if (code == CURLE_OK) {
        r.kind = SmtpResult::Kind::Sent;
        return r;
    }
    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    // Curl has one code for all its time limits, so the rule that struck is found by its "too
    // slow" text, then by the clock: with a deadline of 91 s, 90000 ms or more counts as the total
    // limit. What remains is the connect or reply wait.
    if (code == CURLE_OPERATION_TIMEDOUT) {
        r.kind = SmtpResult::Kind::Unreachable;
        if (std::strstr(talk.errorBuffer, "too slow"))
            r.error = QStringLiteral("en düşük hız kuralı: son %1 saniyede saniyede %2 bayttan az aktarıldı")
                          .arg(stall)
                          .arg(minRate);
        else if (watch.elapsed() >= (deadline - 1) * 1000)
            r.error = QStringLiteral("toplam süre sınırı: gönderim %1 saniyede bitmedi").arg(deadline);
        else
            r.error = QStringLiteral(
                          "bekleme süresi kuralı: bağlantı %1 saniyede kurulamadı ya da bir cevap %2 saniyede gelmedi")
                          .arg(connectTimeout)
                          .arg(stall);
    } else {
        r.error =
            talk.errorBuffer[0] ? QString::fromUtf8(talk.errorBuffer) : QString::fromUtf8(curl_easy_strerror(code));
        // The reply code goes before curl's own code: a 550 is a refusal however curl names the
        // failure. A 4xx reply such as 451 does not set Refused, but its text is still added to
        // the error below.
        if (response >= 500)
            r.kind = SmtpResult::Kind::Refused;
        else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_GOT_NOTHING ||
                 code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR)
            r.kind = SmtpResult::Kind::Unreachable;
        if (!r.reply.isEmpty() && response >= 400) r.error += QStringLiteral(": ") + r.reply;
    }
    // The error may quote curl or the server, so the password is masked last, after all text is
    // joined. An empty password is skipped because an empty search text matches at every position.
    if (!server.password.isEmpty()) r.error.replace(server.password, QStringLiteral("***"));
    return r;
}
} // namespace smtp
