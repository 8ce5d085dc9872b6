#include "platform/ftpkit.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <curl/curl.h>
#include <filesystem>
#include <optional>

namespace {
struct Sink {
    QIODevice* device = nullptr;
    QByteArray* bytes = nullptr;
    qint64 max = 0;
    qint64 got = 0;
    bool tooLarge = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Sink*>(user);
    const qint64 n = qint64(size * count);
    if (s->got + n > s->max) {
        s->tooLarge = true;
        return 0;
    }
    s->got += n;
    if (s->device) return s->device->write(data, n) == n ? size_t(n) : 0;
    s->bytes->append(data, n);
    return size_t(n);
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

CURL* handle(void* p) {
    return static_cast<CURL*>(p);
}

// Each part of a path or name goes into the URL percent-encoded, so backslashes, blanks and the
// like reach the server as written and nothing in them can change the URL.
QByteArray encode(const QString& s) {
    return QUrl::toPercentEncoding(s);
}

bool plausibleHost(const QString& host) {
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    return !host.isEmpty() && ok.match(host).hasMatch();
}

// One line of a machine listing (MLSD): "fact=value;fact=value; name".
std::optional<FtpKit::Entry> mlsdLine(const QString& line) {
    const int space = line.indexOf(QLatin1Char(' '));
    if (space < 0) return std::nullopt;
    FtpKit::Entry e;
    e.name = line.mid(space + 1);
    e.kind = QStringLiteral("?");
    for (const QString& fact : line.left(space).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!fact.startsWith(QLatin1String("type="), Qt::CaseInsensitive)) continue;
        const QString t = fact.mid(5).toLower();
        if (t == QLatin1String("cdir") || t == QLatin1String("pdir")) return std::nullopt;
        e.kind = t == QLatin1String("file")                     ? QStringLiteral("N")
                 : t == QLatin1String("dir")                    ? QStringLiteral("D")
                 : t.startsWith(QLatin1String("os.unix=slink")) ? QStringLiteral("L")
                                                                : QStringLiteral("?");
    }
    return e;
}

// One line of a plain listing, Unix ("-rw-r--r-- 1 u g 12 Dec 22 05:30 name") or
// Windows ("12-22-26  05:30AM  <DIR>  name" or with a size).
std::optional<FtpKit::Entry> listLine(const QString& line) {
    static const QRegularExpression unixLine(
        QStringLiteral(R"(^([-dlbcps])\S*\s+\d+\s+\S+\s+\S+\s+\d+\s+\S+\s+\S+\s+\S+\s(.+)$)"));
    static const QRegularExpression dos(QStringLiteral(R"(^\d\d-\d\d-\d\d+\s+\d\d:\d\d[AP]M\s+(<DIR>|\d+)\s+(.+)$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = unixLine.match(line); m.hasMatch()) {
        const QChar k = m.captured(1).at(0);
        QString name = m.captured(2);
        if (k == QLatin1Char('l')) name = name.section(QLatin1String(" -> "), 0, 0);
        return FtpKit::Entry{name, k == QLatin1Char('-')   ? QStringLiteral("N")
                                   : k == QLatin1Char('d') ? QStringLiteral("D")
                                   : k == QLatin1Char('l') ? QStringLiteral("L")
                                                           : QStringLiteral("?")};
    }
    if (const auto m = dos.match(line); m.hasMatch())
        return FtpKit::Entry{m.captured(2),
                             m.captured(1).startsWith(QLatin1Char('<')) ? QStringLiteral("D") : QStringLiteral("N")};
    return std::nullopt;
}
} // namespace

FtpKit::FtpKit(Timeouts t) : timeouts(t) {
    static const bool global = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)global;
}

FtpKit::~FtpKit() {
    close();
}

bool FtpKit::fail(int code, const QString& text) {
    lastCode = code;
    lastText = text;
    return false;
}

int FtpKit::errorCode(bool reset) {
    const int c = lastCode;
    if (reset) {
        lastCode = 0;
        lastText.clear();
    }
    return c;
}

QByteArray FtpKit::urlFor(const QString& name) const {
    QByteArray url = base;
    if (!folder.isEmpty()) url += encode(folder) + '/';
    return url + encode(name);
}

bool FtpKit::perform(const QByteArray& url, bool noBody) {
    CURL* c = handle(curl);
    char errors[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOBODY, noBody ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    if (rc == CURLE_OK) return true;
    return fail(transferBase + int(rc), QString::fromUtf8(errors[0] ? errors : curl_easy_strerror(rc)));
}

bool FtpKit::open(const QString& user, const QString& password, const QString& host, const QString& port) {
    close();
    errorCode(true);
    bool portOk = false;
    const int p = port.trimmed().toInt(&portOk);
    if (!portOk || p <= 0 || p > 65535)
        return fail(transferBase + CURLE_URL_MALFORMAT, QStringLiteral("geçersiz port"));
    const QString h = host.trimmed();
    if (!plausibleHost(h)) return fail(transferBase + CURLE_URL_MALFORMAT, QStringLiteral("geçersiz sunucu adı"));
    const QString hostPart = h.contains(QLatin1Char(':')) ? QLatin1Char('[') + h + QLatin1Char(']') : h;
    base = "ftp://" + hostPart.toUtf8() + ':' + QByteArray::number(p) + '/';
    folder.clear();

    CURL* c = curl_easy_init();
    if (!c) return fail(transferBase + CURLE_FAILED_INIT, QStringLiteral("FTP istemcisi başlatılamadı"));
    curl = c;
    const QByteArray u = user.toUtf8(), pw = password.toUtf8();
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, u.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, pw.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.stallSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, long(timeouts.connectSeconds) * 1000L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    // Logging in must not move away from the login folder ("CWD /"): the remote folder is relative to it.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    const bool ok = perform(base, true);
    // From here on the folder path goes to the server in one CWD, as written, backslashes and all.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    return ok;
}

bool FtpKit::changeFolder(const QString& path) {
    if (!curl) return fail(transferBase + CURLE_FAILED_INIT, QStringLiteral("bağlantı yok"));
    const QString before = folder;
    folder = path;
    curl_easy_setopt(handle(curl), CURLOPT_WRITEFUNCTION, discard);
    if (path.isEmpty() || perform(urlFor(QString()), true)) return true;
    folder = before;
    return false;
}

bool FtpKit::list(const QString& mask, std::vector<Entry>& entries) {
    entries.clear();
    if (!curl) return fail(transferBase + CURLE_FAILED_INIT, QStringLiteral("bağlantı yok"));
    CURL* c = handle(curl);
    QByteArray text;
    Sink sink{nullptr, &text, 16 * 1024 * 1024};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    bool machine = perform(urlFor(QString()), false);
    if (!machine) {
        // Servers without MLSD: the plain listing.
        text.clear();
        sink.got = 0;
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
        if (!perform(urlFor(QString()), false)) {
            curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
            return false;
        }
    }
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);

    entries = parseListing(text, machine, mask);
    if (entries.empty()) return fail(noMatch, QStringLiteral("eşleşen dosya yok"));
    return true;
}

std::vector<FtpKit::Entry> FtpKit::parseListing(const QByteArray& text, bool machine, const QString& mask) {
    const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(mask),
                                   QRegularExpression::CaseInsensitiveOption);
    std::vector<Entry> entries;
    for (QString line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.isEmpty()) continue;
        const auto e = machine ? mlsdLine(line) : listLine(line);
        if (e && match.match(e->name).hasMatch()) entries.push_back(*e);
    }
    return entries;
}

bool FtpKit::fetch(const QString& remoteName, const QString& localPath, bool failIfExists) {
    if (!curl) return fail(transferBase + CURLE_FAILED_INIT, QStringLiteral("bağlantı yok"));
    if (failIfExists && QFile::exists(localPath))
        return fail(transferBase + CURLE_WRITE_ERROR, QStringLiteral("dosya zaten var"));
    // One fixed name for the part, so a download cut short (even by kill -9) is replaced by the
    // next one instead of piling up.
    const QString partPath = localPath + QStringLiteral(".part");
    QFile out(partPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(transferBase + CURLE_WRITE_ERROR, out.errorString());
    CURL* c = handle(curl);
    Sink sink{&out, nullptr, maxFile};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    bool ok = perform(urlFor(remoteName), false);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    if (!ok) {
        if (sink.tooLarge)
            lastText = QStringLiteral("dosya çok büyük");
        else if (out.error() != QFileDevice::NoError)
            lastText = out.errorString();
    }
    if (ok && (!out.flush() || out.error() != QFileDevice::NoError))
        ok = fail(transferBase + CURLE_WRITE_ERROR, out.errorString());
    out.close();
    std::error_code ec;
    if (ok)
        std::filesystem::rename(QFile::encodeName(partPath).toStdString(), QFile::encodeName(localPath).toStdString(),
                                ec);
    if (ok && ec) ok = fail(transferBase + CURLE_WRITE_ERROR, QString::fromLocal8Bit(ec.message().c_str()));
    if (!ok) QFile::remove(partPath);
    return ok;
}

bool FtpKit::fetchBytes(const QString& remoteName, QByteArray& into, qint64 maxBytes) {
    into.clear();
    if (!curl) return fail(transferBase + CURLE_FAILED_INIT, QStringLiteral("bağlantı yok"));
    CURL* c = handle(curl);
    Sink sink{nullptr, &into, maxBytes};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    const bool ok = perform(urlFor(remoteName), false);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    if (!ok && sink.tooLarge) lastText = QStringLiteral("dosya çok büyük");
    return ok;
}

void FtpKit::close() {
    if (curl) curl_easy_cleanup(handle(curl));
    curl = nullptr;
    folder.clear();
}
