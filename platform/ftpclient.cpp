#include "platform/ftpclient.h"

#include "base/executor.h"
#include "platform/oserror.h"
#include "platform/sendqueue.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Curl = std::unique_ptr<CURL, CurlDeleter>;
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// The commands after a store that give the staged file its name. Some servers refuse to rename
// onto an existing file, so an earlier copy is dropped first ('*': its refusal does not count).
Slist renameCommands(const QString& partName, const QString& remoteName) {
    const QByteArray from = partName.toUtf8(), to = remoteName.toUtf8();
    curl_slist* raw = nullptr;
    raw = curl_slist_append(raw, QByteArray("*DELE " + to).constData());
    raw = curl_slist_append(raw, QByteArray("RNFR " + from).constData());
    raw = curl_slist_append(raw, QByteArray("RNTO " + to).constData());
    return Slist(raw);
}

void globalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

QString hostPart(const FtpLogin& login) {
    QString host = login.server.trimmed();
    // An IPv6 address goes in brackets.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return host;
}

QByteArray url(const FtpLogin& login, const QString& remoteName = QString()) {
    return QByteArrayLiteral("ftp://") + QUrl::toPercentEncoding(hostPart(login), "[]:") + ':' +
           QByteArray::number(login.port) + '/' + QUrl::toPercentEncoding(remoteName);
}

// The rules that end a transfer the server keeps alive without moving it along: less than
// minRate over the stall time while data moves (a trickle), and an overall deadline of the time
// to connect and wait for one answer plus the expected bytes at the minimum rate (answers that
// each come just in time, a rate that keeps dipping). An upload keeps its answer waits here too:
// the library would start the wait for the final answer when the last byte was handed to the
// system, which a slow server may take long after; here that wait starts once the data has
// reached the server, with a limit of its own.
struct Watch {
    enum class Rule { None, Slow, Deadline, Answer, FinalAnswer };
    QElapsedTimer clock;
    qint64 baseMs = 0;
    qint64 stallMs = 60000;
    qint64 minRate = 1;
    qint64 expected = 0; // bytes, when known before the transfer
    qint64 limitMs = 0;  // the deadline when it ended the transfer
    Rule rule = Rule::None;
    std::deque<std::pair<qint64, qint64>> samples; // (ms, bytes) while data moves

    bool upload = false;
    qint64 lastActivity = 0; // the last answer or the last byte moved
    qint64 lastMoved = -1;
    qint64 drainedAt = -1; // the upload's data had reached the server
    bool draining = false; // its bytes handed over, on their way
    // Bytes of the upload on their way to the server: -1 when they have all arrived or nobody can
    // tell, -2 while the data connection is still the library's.
    std::function<long long()> inFlight;

    qint64 finalMs() const { return std::max<qint64>(stallMs, 60000); }

    void restart(qint64 expectedBytes, bool uploading = false) {
        clock.start();
        expected = expectedBytes;
        rule = Rule::None;
        samples.clear();
        upload = uploading;
        lastActivity = 0;
        lastMoved = -1;
        drainedAt = -1;
        draining = false;
    }
    void answered() { lastActivity = clock.elapsed(); }

    // False when a rule ends the transfer.
    bool check(qint64 bytes, qint64 total) {
        const qint64 now = clock.elapsed();
        const qint64 limit = baseMs + (upload ? finalMs() : 0) + std::max({expected, bytes, total}) * 1000 / minRate;
        if (now > limit) {
            rule = Rule::Deadline;
            limitMs = limit;
            return false;
        }
        if (upload) return checkUpload(now, bytes, total);
        const bool moving = (bytes > 0 || total > 0) && !(total > 0 && bytes >= total);
        if (!moving) {
            samples.clear();
            return true;
        }
        return slowEnough(now, bytes);
    }

private:
    bool slowEnough(qint64 now, qint64 bytes) {
        samples.emplace_back(now, bytes);
        // Keep the newest sample at least a stall time old as the window's start.
        while (samples.size() > 1 && samples[1].first <= now - stallMs)
            samples.pop_front();
        const auto& [since, then] = samples.front();
        if (now - since >= stallMs && (bytes - then) * 1000 < minRate * (now - since)) {
            rule = Rule::Slow;
            return false;
        }
        return true;
    }

    bool checkUpload(qint64 now, qint64 bytes, qint64 total) {
        qint64 moved = bytes;
        if (drainedAt < 0 && total > 0 && bytes >= total) {
            const long long left = inFlight ? inFlight() : -1;
            if (left >= 0) {
                // From here progress is what the server has taken, not what was handed over.
                if (!draining) samples.clear();
                draining = true;
                moved = total - left;
            } else if (left == -1) {
                drainedAt = now;
            }
        }
        if (moved != lastMoved) {
            lastMoved = moved;
            if (moved > 0) lastActivity = now;
        }
        if (drainedAt >= 0) {
            samples.clear();
            if (now - std::max(drainedAt, lastActivity) > finalMs()) {
                rule = Rule::FinalAnswer;
                return false;
            }
            return true;
        }
        if (moved <= 0) {
            // Before any data: each answer within the stall time.
            samples.clear();
            if (now - lastActivity > stallMs) {
                rule = Rule::Answer;
                return false;
            }
            return true;
        }
        return slowEnough(now, moved);
    }
};

struct Session {
    ~Session() {
        curl.reset(); // closes the control connection through closeSocket below
        releaseData();
    }
    void releaseData() {
        if (draining != CURL_SOCKET_BAD) closeSocket(std::intptr_t(draining));
        draining = CURL_SOCKET_BAD;
    }
    Curl curl;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray user, password, address, caFile;
    QByteArray lastReply; // the server's last answer line
    QIODevice* sink = nullptr;
    QString localError; // why the local file could not be read or written
    Watch watch;
    int connectTimeout = 15;
    int stallTimeout = 60;
    int minRate = 1024;
    curl_socket_t control = CURL_SOCKET_BAD;  // the first socket of the handle
    curl_socket_t draining = CURL_SOCKET_BAD; // an upload's data socket, held until its bytes arrived
    bool dataClosed = false;
};

size_t replyLine(char* data, size_t size, size_t count, void* user) {
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // FTP answers start with three digits; the rest are the library's own header lines.
    if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1])) &&
        std::isdigit(uchar(line[2]))) {
        static_cast<Session*>(user)->lastReply = line;
        static_cast<Session*>(user)->watch.answered();
    }
    return size * count;
}

int socketOpened(void* user, curl_socket_t fd, curlsocktype) {
    auto* s = static_cast<Session*>(user);
    if (s->control == CURL_SOCKET_BAD) s->control = fd;
    return CURL_SOCKOPT_OK;
}

// The library is done with a socket. An upload's data socket whose bytes are still on their way
// is kept, its sending side ended, until they have arrived.
int socketDone(void* user, curl_socket_t fd) {
    auto* s = static_cast<Session*>(user);
    if (fd == s->control) {
        s->control = CURL_SOCKET_BAD;
    } else {
        s->dataClosed = true;
        if (s->watch.upload && s->draining == CURL_SOCKET_BAD) {
            endSending(std::intptr_t(fd));
            if (unsentBytes(std::intptr_t(fd)) > 0) {
                s->draining = fd;
                return 0;
            }
        }
    }
    closeSocket(std::intptr_t(fd));
    return 0;
}

int progress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    // A quit of the program ends the transfer; what was sent stays under its partial name.
    if (Executor::quitting()) return 1;
    Watch& w = static_cast<Session*>(user)->watch;
    return w.check(std::max(qint64(dlnow), qint64(ulnow)), std::max(qint64(dltotal), qint64(ultotal))) ? 0 : 1;
}

// A handle with the login, the timeouts and no proxy. Null when the library cannot give one.
std::unique_ptr<Session> open(const FtpLogin& login, const QByteArray& address) {
    globalInit();
    auto s = std::make_unique<Session>();
    s->curl.reset(curl_easy_init());
    if (!s->curl) return nullptr;
    CURL* c = s->curl.get();
    s->user = login.user.toUtf8();
    s->password = login.password.toUtf8();
    s->address = address;
    s->connectTimeout = std::max(1, login.connectTimeout);
    s->stallTimeout = std::max(1, login.stallTimeout);
    s->minRate = std::max(1, login.minRate);
    s->watch.minRate = s->minRate;
    s->watch.stallMs = qint64(s->stallTimeout) * 1000;
    s->watch.baseMs = (qint64(std::max(1, login.connectTimeout)) + s->stallTimeout) * 1000;
    curl_easy_setopt(c, CURLOPT_URL, s->address.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, s->user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s->password.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // direct access, as the system asks for
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(login.connectTimeout));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(login.stallTimeout));
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, long(login.connectTimeout) * 1000L);
    // The progress callback ends a trickle; the library's own check stays behind it as a backstop.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, long(s->minRate));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(s->stallTimeout) + 2);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, s.get());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, replyLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, s.get());
    curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, socketOpened);
    curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, s.get());
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, socketDone);
    curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, s.get());
    Session* session = s.get();
    s->watch.inFlight = [session]() -> long long {
        if (session->draining == CURL_SOCKET_BAD) return session->dataClosed ? -1 : -2;
        // The end of the data is acknowledged as one more byte.
        const long long left = unsentBytes(std::intptr_t(session->draining));
        if (left > 1) return left;
        session->releaseData();
        return -1;
    };
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
    if (login.tls != FtpLogin::Tls::Off) {
        curl_easy_setopt(c, CURLOPT_USE_SSL,
                         long(login.tls == FtpLogin::Tls::Required ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        // A certificate without a reachable revocation list (a station's own CA) is not refused for
        // that alone; a revoked one still is.
        curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
        if (!login.caFile.isEmpty()) {
#ifdef Q_OS_WIN
            s->caFile = login.caFile.toUtf8(); // Schannel reads the name as UTF-8
#else
            s->caFile = QFile::encodeName(login.caFile);
#endif
            curl_easy_setopt(c, CURLOPT_CAINFO, s->caFile.constData());
        }
#ifdef Q_OS_WIN
        else {
            // The cross-built library carries the build machine's bundle path as its default;
            // without it Schannel verifies against Windows' own store.
            curl_easy_setopt(c, CURLOPT_CAINFO, nullptr);
        }
#endif
    }
    if (qEnvironmentVariableIsSet("RURADIZ_FTP_TRACE")) curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    return s;
}

// Failures the library reports before any data connection, where its own text is the first of
// the step and says what happened.
bool earlyFailure(CURLcode code) {
    return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_LOGIN_DENIED ||
           code == CURLE_URL_MALFORMAT;
}

FtpResult outcome(const Session& s, CURLcode code, const FtpLogin& login) {
    if (code == CURLE_OK) return {FtpResult::Kind::Ok, {}};
    if (!s.localError.isEmpty()) return {FtpResult::Kind::Local, s.localError, int(code)};
    QString text;
    bool refused = earlyFailure(code) || code == CURLE_FTP_WEIRD_SERVER_REPLY || code == CURLE_WEIRD_SERVER_REPLY;
    if (s.watch.rule == Watch::Rule::Answer) {
        text =
            QStringLiteral("bekleme süresi kuralı: bağlantı %1 saniyede kurulamadı ya da bir cevap %2 saniyede gelmedi")
                .arg(s.connectTimeout)
                .arg(s.stallTimeout);
        refused = true;
    } else if (s.watch.rule == Watch::Rule::FinalAnswer) {
        text = QStringLiteral("bekleme süresi kuralı: veri sunucuya ulaştıktan sonra son cevap %1 saniyede gelmedi")
                   .arg(s.watch.finalMs() / 1000);
    } else if (s.watch.rule == Watch::Rule::Deadline) {
        text =
            QStringLiteral("toplam süre sınırı: aktarım %1 saniyede bitmedi").arg(s.watch.limitMs / 1000.0, 0, 'f', 1);
    } else if (s.watch.rule == Watch::Rule::Slow ||
               (code == CURLE_OPERATION_TIMEDOUT && std::strstr(s.errorBuffer, "too slow"))) {
        text = QStringLiteral("en düşük hız kuralı: son %1 saniyede saniyede %2 bayttan az aktarıldı")
                   .arg(s.stallTimeout)
                   .arg(s.minRate);
    } else if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE ||
               code == CURLE_SSL_CONNECT_ERROR) {
        text = QStringLiteral("sunucunun sertifikası doğrulanamadı ya da TLS kurulamadı: ") +
               QString::fromUtf8(s.errorBuffer[0] ? s.errorBuffer : curl_easy_strerror(code));
        refused = true;
    } else if (code == CURLE_USE_SSL_FAILED) {
        text = QStringLiteral("sunucu TLS (FTPS) sunmuyor; tls=1 onu şart koşuyor");
        refused = true;
    } else if (earlyFailure(code) && s.errorBuffer[0]) {
        text = QString::fromUtf8(s.errorBuffer);
    } else {
        // The library keeps the first text of a step, which may be a harmless note from an
        // earlier part of it: the code, the server's answer and the connection's reason say more.
        text = QString::fromUtf8(curl_easy_strerror(code));
        long response = 0;
        curl_easy_getinfo(s.curl.get(), CURLINFO_RESPONSE_CODE, &response);
        if (response >= 400 && !s.lastReply.isEmpty()) text += QStringLiteral(": ") + QString::fromUtf8(s.lastReply);
        long osErrno = 0;
        curl_easy_getinfo(s.curl.get(), CURLINFO_OS_ERRNO, &osErrno);
        if (osErrno != 0) text += QStringLiteral(" (") + osErrorText(int(osErrno)) + QLatin1Char(')');
        if (code == CURLE_OPERATION_TIMEDOUT) {
            text = QStringLiteral(
                       "bekleme süresi kuralı: bağlantı %1 saniyede kurulamadı ya da bir cevap %2 saniyede gelmedi")
                       .arg(s.connectTimeout)
                       .arg(s.stallTimeout);
            refused = true;
        }
    }
    if (!login.password.isEmpty()) text.replace(login.password, QStringLiteral("***"));
    FtpResult r{refused ? FtpResult::Kind::Refused : FtpResult::Kind::Failed, text, int(code)};
    r.missing = code == CURLE_REMOTE_FILE_NOT_FOUND;
    return r;
}

// One step on the handle, with nothing kept from the step before.
CURLcode perform(Session& s, qint64 expectedBytes = 0) {
    s.errorBuffer[0] = 0;
    s.lastReply.clear();
    s.localError.clear();
    s.releaseData();
    s.dataClosed = false;
    s.watch.restart(expectedBytes);
    return curl_easy_perform(s.curl.get());
}

// An upload step: its answers are timed by the watch alone, so the library's answer timeout
// waits as long as the whole deadline and is set back afterwards.
CURLcode performUpload(Session& s, qint64 size) {
    CURL* c = s.curl.get();
    const qint64 deadline = s.watch.baseMs + s.watch.finalMs() + size * 1000 / s.watch.minRate;
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(deadline / 1000 + 1));
    s.errorBuffer[0] = 0;
    s.lastReply.clear();
    s.localError.clear();
    s.releaseData();
    s.dataClosed = false;
    s.watch.restart(size, true);
    const CURLcode code = curl_easy_perform(c);
    s.watch.upload = false;
    s.releaseData();
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(s.stallTimeout));
    return code;
}

FtpResult noLibrary() {
    return {FtpResult::Kind::NoLibrary, QStringLiteral("curl_easy_init failed"), int(CURLE_FAILED_INIT)};
}

struct Source {
    QFile* file;
    Session* session;
};

size_t readFile(char* buffer, size_t size, size_t count, void* user) {
    auto* src = static_cast<Source*>(user);
    const size_t room = size * count;
    const qint64 n = src->file->read(buffer, qint64(room));
    if (n < 0) {
        src->session->localError = src->file->errorString();
        return CURL_READFUNC_ABORT;
    }
    return size_t(n);
}

size_t writeDevice(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Session*>(user);
    const size_t bytes = size * count;
    const qint64 want = qint64(bytes);
    errno = 0;
    const qint64 n = s->sink->write(data, want);
    if (n != want) {
        // The device's own reason, taken now: the library's text would name some earlier step.
        s->localError = s->sink->errorString();
        if (s->localError.isEmpty() || s->localError == QLatin1String("Unknown error"))
            s->localError = osErrorText(errno ? errno : EIO);
        return 0;
    }
    return size_t(n);
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    const size_t bytes = size * count;
    static_cast<QByteArray*>(out)->append(data, qsizetype(bytes));
    return bytes;
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

} // namespace

namespace ftp {

FtpResult connect(const FtpLogin& login) {
    auto s = open(login, url(login));
    if (!s) return noLibrary();
    CURL* c = s->curl.get();
    // Log in and stop before any listing.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    return outcome(*s, perform(*s), login);
}

FtpResult put(const FtpLogin& login, const QString& localPath, const QString& remoteName) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {FtpResult::Kind::Local, localPath + QStringLiteral(": ") + file.errorString()};
    const qint64 size = file.size();
    const QString partName = remoteName + QStringLiteral(".part");

    // One handle for the three steps, so they share one login.
    auto s = open(login, url(login, partName));
    if (!s) return noLibrary();
    CURL* c = s->curl.get();
    Source source{&file, s.get()};
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    if (FtpResult r = outcome(*s, performUpload(*s, size), login); !r.ok()) return r;
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (qint64(sent) != size)
        return {FtpResult::Kind::Failed, QStringLiteral("%1 of %2 bytes sent").arg(sent).arg(size)};

    // What the server holds must be the whole file before it takes the real name.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    if (FtpResult r = outcome(*s, perform(*s), login); !r.ok()) return r;
    curl_off_t stored = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stored);
    if (qint64(stored) != size)
        return {FtpResult::Kind::Failed, QStringLiteral("the server holds %1 of %2 bytes").arg(stored).arg(size)};

    s->address = url(login);
    curl_easy_setopt(c, CURLOPT_URL, s->address.constData());
    const Slist commands = renameCommands(partName, remoteName);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
    return outcome(*s, perform(*s), login);
}

FtpResult get(const FtpLogin& login, const QString& remoteName, const QString& localPath) {
    auto s = open(login, url(login, remoteName));
    if (!s) return noLibrary();
    QSaveFile file(localPath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return {FtpResult::Kind::Local, file.errorString(), int(CURLE_WRITE_ERROR)};
    CURL* c = s->curl.get();
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-"); // active mode, on the address of the control connection
    s->sink = &file;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeDevice);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, s.get());
    FtpResult r = outcome(*s, perform(*s), login);
    if (!r.ok()) {
        file.cancelWriting();
        return r;
    }
    if (!file.commit()) return {FtpResult::Kind::Local, file.errorString(), int(CURLE_WRITE_ERROR)};
    return r;
}

FtpResult list(const FtpLogin& login, QStringList* names) {
    auto s = open(login, url(login));
    if (!s) return noLibrary();
    QByteArray out;
    CURL* c = s->curl.get();
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
    FtpResult r = outcome(*s, perform(*s), login);
    if (r.ok() && names) {
        names->clear();
        for (const QByteArray& line : out.split('\n')) {
            const QString name = QString::fromUtf8(line.trimmed());
            if (!name.isEmpty()) *names << name;
        }
    }
    return r;
}

} // namespace ftp

namespace {

// A sink with a ceiling, so a hostile server cannot fill the disk or the memory.
struct Capped {
    QIODevice* device = nullptr;
    QByteArray* bytes = nullptr;
    qint64 max = 0;
    qint64 got = 0;
    bool tooLarge = false;
};

size_t capped(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Capped*>(user);
    const size_t bytes = size * count;
    const qint64 n = qint64(bytes);
    if (s->got + n > s->max) {
        s->tooLarge = true;
        return 0;
    }
    s->got += n;
    if (s->device) return s->device->write(data, n) == n ? size_t(n) : 0;
    s->bytes->append(data, n);
    return size_t(n);
}

bool plainHost(const QString& host) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    return !host.isEmpty() && ok.match(host).hasMatch();
}

FtpResult failure(FtpResult::Kind kind, CURLcode code, const QString& text) {
    return {kind, text, int(code)};
}

FtpResult notOpen() {
    return failure(FtpResult::Kind::Failed, CURLE_FAILED_INIT, QStringLiteral("not connected"));
}

} // namespace

namespace ftp {

struct Connection::State {
    FtpLogin login;
    std::unique_ptr<Session> session;

    // Each part percent-encoded, so backslashes, blanks and the like reach the server as written
    // and nothing in them can change the URL.
    QByteArray address(const QString& folder, const QString& name) const {
        QByteArray u = url(login);
        if (!folder.isEmpty()) u += QUrl::toPercentEncoding(folder) + '/';
        return u + QUrl::toPercentEncoding(name);
    }

    FtpResult perform(const QByteArray& address, bool noBody) {
        CURL* c = session->curl.get();
        session->address = address;
        curl_easy_setopt(c, CURLOPT_URL, session->address.constData());
        curl_easy_setopt(c, CURLOPT_NOBODY, noBody ? 1L : 0L);
        return outcome(*session, ::perform(*session), login);
    }

    FtpResult receive(const QByteArray& address, Capped* sink) {
        CURL* c = session->curl.get();
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, capped);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, sink);
        FtpResult r = perform(address, false);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
        if (!r.ok() && sink->tooLarge) r.error = QStringLiteral("larger than %1 bytes").arg(sink->max);
        return r;
    }
};

Connection::Connection() = default;
Connection::~Connection() = default;

bool Connection::isOpen() const {
    return d && d->session;
}

FtpResult Connection::logIn(const FtpLogin& login) {
    close();
    if (!plainHost(login.server.trimmed()))
        return failure(FtpResult::Kind::Refused, CURLE_URL_MALFORMAT, QStringLiteral("not a server name"));
    if (login.port == 0) return failure(FtpResult::Kind::Refused, CURLE_URL_MALFORMAT, QStringLiteral("no port"));
    auto state = std::make_unique<State>();
    state->login = login;
    state->session = open(login, url(login));
    if (!state->session) return noLibrary();
    CURL* c = state->session->curl.get();
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    // Logging in must not move away from the login folder ("CWD /"): folders are relative to it.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    d = std::move(state);
    FtpResult r = d->perform(url(login), true);
    // From here on a folder path goes to the server in one CWD, as written.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    return r;
}

FtpResult Connection::enter(const QString& folder) {
    if (!isOpen()) return notOpen();
    return d->perform(d->address(folder, QString()), true);
}

FtpResult Connection::list(const QString& folder, const QString& mask, std::vector<Entry>* entries) {
    if (entries) entries->clear();
    if (!isOpen()) return notOpen();
    CURL* c = d->session->curl.get();
    QByteArray text;
    Capped sink{nullptr, &text, 16 * 1024 * 1024};
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    FtpResult r = d->receive(d->address(folder, QString()), &sink);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    const bool machine = r.ok();
    if (!machine) {
        // Servers without MLSD: the plain listing.
        text.clear();
        sink = Capped{nullptr, &text, sink.max};
        r = d->receive(d->address(folder, QString()), &sink);
    }
    if (r.ok() && entries) *entries = parseListing(text, machine, mask);
    return r;
}

FtpResult Connection::fetch(const QString& folder, const QString& remoteName, const QString& localPath,
                            qint64 maxBytes) {
    if (!isOpen()) return notOpen();
    const QString partPath = localPath + QStringLiteral(".part");
    QFile out(partPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(FtpResult::Kind::Local, CURLE_WRITE_ERROR, partPath + QStringLiteral(": ") + out.errorString());
    Capped sink{&out, nullptr, maxBytes};
    FtpResult r = d->receive(d->address(folder, remoteName), &sink);
    if (!r.ok() && !sink.tooLarge && out.error() != QFileDevice::NoError)
        r = failure(FtpResult::Kind::Local, CURLE_WRITE_ERROR, partPath + QStringLiteral(": ") + out.errorString());
    if (r.ok() && (!out.flush() || out.error() != QFileDevice::NoError))
        r = failure(FtpResult::Kind::Local, CURLE_WRITE_ERROR, partPath + QStringLiteral(": ") + out.errorString());
    out.close();
    if (r.ok()) {
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(partPath).toStdString(), QFile::encodeName(localPath).toStdString(),
                                ec);
        if (ec)
            r = failure(FtpResult::Kind::Local, CURLE_WRITE_ERROR,
                        localPath + QStringLiteral(": ") + QString::fromLocal8Bit(ec.message().c_str()));
    }
    if (!r.ok()) QFile::remove(partPath);
    return r;
}

FtpResult Connection::fetch(const QString& folder, const QString& remoteName, QByteArray* into, qint64 maxBytes) {
    into->clear();
    if (!isOpen()) return notOpen();
    Capped sink{nullptr, into, maxBytes};
    return d->receive(d->address(folder, remoteName), &sink);
}

namespace {
// A name that goes into an FTP command as it is: one plain file name.
bool plainName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}
} // namespace

FtpResult Connection::store(const QString& folder, const QString& localPath, const QString& partName,
                            const QString& remoteName) {
    if (!isOpen()) return notOpen();
    if (!plainName(partName) || !plainName(remoteName))
        return failure(FtpResult::Kind::Failed, CURLE_URL_MALFORMAT, QStringLiteral("not a plain file name"));
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return failure(FtpResult::Kind::Local, CURLE_READ_ERROR, localPath + QStringLiteral(": ") + file.errorString());
    const qint64 size = file.size();
    Session& s = *d->session;
    CURL* c = s.curl.get();
    Source source{&file, &s};
    s.address = d->address(folder, partName);
    curl_easy_setopt(c, CURLOPT_URL, s.address.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    const CURLcode code = performUpload(s, size);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    if (FtpResult r = outcome(s, code, d->login); !r.ok()) return r;
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (qint64(sent) != size)
        return failure(FtpResult::Kind::Failed, CURLE_SEND_ERROR,
                       QStringLiteral("%1 of %2 bytes sent").arg(sent).arg(size));

    // The server's own size of what it holds must be the file's before it takes the real name.
    if (FtpResult r = d->perform(d->address(folder, partName), true); !r.ok()) return r;
    curl_off_t stored = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stored);
    if (qint64(stored) != size)
        return failure(FtpResult::Kind::Failed, CURLE_PARTIAL_FILE,
                       QStringLiteral("the server holds %1 of %2 bytes").arg(stored).arg(size));

    const Slist commands = renameCommands(partName, remoteName);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
    FtpResult r = d->perform(d->address(folder, QString()), true);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    return r;
}

FtpResult Connection::remove(const QString& folder, const QString& remoteName) {
    if (!isOpen()) return notOpen();
    if (!plainName(remoteName))
        return failure(FtpResult::Kind::Failed, CURLE_URL_MALFORMAT, QStringLiteral("not a plain file name"));
    CURL* c = d->session->curl.get();
    Slist commands(curl_slist_append(nullptr, QByteArray("DELE " + remoteName.toUtf8()).constData()));
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
    FtpResult r = d->perform(d->address(folder, QString()), true);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, nullptr);
    return r;
}

void Connection::close() {
    d.reset();
}

} // namespace ftp
