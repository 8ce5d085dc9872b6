#include "platform/ftpclient.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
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

struct Session {
    Curl curl;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray user, password, address;
};

// A handle with the login, the timeouts and no proxy. Null when the library cannot give one.
std::unique_ptr<Session> open(const FtpLogin& login, const QByteArray& address) {
    globalInit();
    auto s = std::make_unique<Session>();
    s->curl.reset(curl_easy_init());
    if (!s->curl)
        return nullptr;
    CURL* c = s->curl.get();
    s->user = login.user.toUtf8();
    s->password = login.password.toUtf8();
    s->address = address;
    curl_easy_setopt(c, CURLOPT_URL, s->address.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, s->user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s->password.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // direct access, as the system asks for
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, s->errorBuffer);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(login.connectTimeout));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(login.stallTimeout));
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, long(login.connectTimeout) * 1000L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(login.stallTimeout));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, 0L);
    if (qEnvironmentVariableIsSet("RURADIZ_FTP_TRACE"))
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    return s;
}

FtpResult outcome(const Session& s, CURLcode code, const FtpLogin& login) {
    if (code == CURLE_OK)
        return {FtpResult::Kind::Ok, {}};
    QString text = QString::fromUtf8(s.errorBuffer);
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    if (!login.password.isEmpty())
        text.replace(login.password, QStringLiteral("***"));
    const bool refused = code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
                         code == CURLE_LOGIN_DENIED || code == CURLE_OPERATION_TIMEDOUT ||
                         code == CURLE_FTP_WEIRD_SERVER_REPLY || code == CURLE_WEIRD_SERVER_REPLY ||
                         code == CURLE_URL_MALFORMAT;
    FtpResult r{refused ? FtpResult::Kind::Refused : FtpResult::Kind::Failed, text};
    r.missing = code == CURLE_REMOTE_FILE_NOT_FOUND;
    return r;
}

FtpResult noLibrary() { return {FtpResult::Kind::NoLibrary, QStringLiteral("curl_easy_init failed")}; }

size_t readFile(char* buffer, size_t size, size_t count, void* file) {
    const qint64 n = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t writeDevice(char* data, size_t size, size_t count, void* device) {
    const qint64 n = static_cast<QIODevice*>(device)->write(data, qint64(size * count));
    return n < 0 ? 0 : size_t(n);
}

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

namespace ftp {

FtpResult connect(const FtpLogin& login) {
    auto s = open(login, url(login));
    if (!s)
        return noLibrary();
    CURL* c = s->curl.get();
    // Log in and stop before any listing.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    return outcome(*s, curl_easy_perform(c), login);
}

FtpResult put(const FtpLogin& login, const QString& localPath, const QString& remoteName) {
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {FtpResult::Kind::Local, localPath + QStringLiteral(": ") + file.errorString()};
    const qint64 size = file.size();
    const QString partName = remoteName + QStringLiteral(".part");

    // One handle for the three steps, so they share one login.
    auto s = open(login, url(login, partName));
    if (!s)
        return noLibrary();
    CURL* c = s->curl.get();
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    if (FtpResult r = outcome(*s, curl_easy_perform(c), login); !r.ok())
        return r;
    curl_off_t sent = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
    if (qint64(sent) != size)
        return {FtpResult::Kind::Failed, QStringLiteral("%1 of %2 bytes sent").arg(sent).arg(size)};

    // What the server holds must be the whole file before it takes the real name.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    if (FtpResult r = outcome(*s, curl_easy_perform(c), login); !r.ok())
        return r;
    curl_off_t stored = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &stored);
    if (qint64(stored) != size)
        return {FtpResult::Kind::Failed, QStringLiteral("the server holds %1 of %2 bytes").arg(stored).arg(size)};

    s->address = url(login);
    curl_easy_setopt(c, CURLOPT_URL, s->address.constData());
    const QByteArray from = partName.toUtf8(), to = remoteName.toUtf8();
    curl_slist* raw = nullptr;
    // Some servers refuse to rename onto an existing file: drop an earlier copy first.
    raw = curl_slist_append(raw, QByteArray("*DELE " + to).constData());
    raw = curl_slist_append(raw, QByteArray("RNFR " + from).constData());
    raw = curl_slist_append(raw, QByteArray("RNTO " + to).constData());
    Slist commands(raw);
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, commands.get());
    return outcome(*s, curl_easy_perform(c), login);
}

FtpResult get(const FtpLogin& login, const QString& remoteName, const QString& localPath) {
    auto s = open(login, url(login, remoteName));
    if (!s)
        return noLibrary();
    QSaveFile file(localPath);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return {FtpResult::Kind::Local, localPath + QStringLiteral(": ") + file.errorString()};
    CURL* c = s->curl.get();
    curl_easy_setopt(c, CURLOPT_FTPPORT, "-"); // active mode, on the address of the control connection
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeDevice);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, static_cast<QIODevice*>(&file));
    const FtpResult r = outcome(*s, curl_easy_perform(c), login);
    if (!r.ok()) {
        file.cancelWriting();
        return r;
    }
    if (!file.commit())
        return {FtpResult::Kind::Local, localPath + QStringLiteral(": ") + file.errorString()};
    return r;
}

FtpResult list(const FtpLogin& login, QStringList* names) {
    auto s = open(login, url(login));
    if (!s)
        return noLibrary();
    QByteArray out;
    CURL* c = s->curl.get();
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
    const FtpResult r = outcome(*s, curl_easy_perform(c), login);
    if (r.ok() && names) {
        names->clear();
        for (const QByteArray& line : out.split('\n')) {
            const QString name = QString::fromUtf8(line.trimmed());
            if (!name.isEmpty())
                *names << name;
        }
    }
    return r;
}

} // namespace ftp
