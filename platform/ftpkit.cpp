/*
 * Keeps one FTP connection and a current folder, and turns each FtpResult into true or false plus
 * a remembered failure. Results pass through done(), which records a failure by way of fail(); a
 * success leaves an earlier failure in place until open() or errorCode(true) clears it. The folder
 * is a string handed over with each listing and fetch, so changeFolder() decides where later calls
 * work.
 */
#include "platform/ftpkit.h"

#include <QFile>

namespace {
// libcurl's code for a local file that cannot be written.
constexpr int writeError = 23; // CURLE_WRITE_ERROR
} // namespace

FtpKit::FtpKit(Timeouts t) : timeouts(t) {}

FtpKit::~FtpKit() {
    close();
}

bool FtpKit::fail(int code, const QString& text) {
    lastCode = code;
    lastText = text;
    missing = false;
    return false;
}

bool FtpKit::done(const FtpResult& r) {
    if (r.ok()) return true;
    // libcurl's code 18 is stored as 1018, which keeps it apart from noMatch; a failure with code
    // 0 still gives 1000, not 0.
    fail(transferBase + r.code, r.error);
    // Set after fail(), which clears it.
    missing = r.missing;
    return false;
}

int FtpKit::errorCode(bool reset) {
    const int c = lastCode;
    if (reset) {
        lastCode = 0;
        lastText.clear();
        missing = false;
    }
    return c;
}

bool FtpKit::open(const QString& user, const QString& password, const QString& host, const QString& port) {
    close();
    errorCode(true);
    bool portOk = false;
    // " 21 " gives 21, while "abc", "-5" and "70000" all end as port 0.
    const int p = port.trimmed().toInt(&portOk);
    FtpLogin login;
    login.server = host.trimmed();
    login.user = user;
    login.password = password;
    // Port 0 stands for one that is no port at all; the connection refuses it.
    login.port = portOk && p > 0 && p <= 65535 ? quint16(p) : 0;
    login.connectTimeout = timeouts.connectSeconds;
    login.stallTimeout = timeouts.stallSeconds;
    login.minRate = timeouts.minRate;
    return done(connection.logIn(login));
}

bool FtpKit::changeFolder(const QString& path) {
    if (!connection.isOpen()) return done(connection.enter(path));
    // An empty path selects the login folder without asking the server; a failed enter() leaves
    // the earlier folder current.
    if (!path.isEmpty() && !done(connection.enter(path))) return false;
    folder = path;
    return true;
}

bool FtpKit::list(const QString& mask, std::vector<Entry>& entries) {
    if (!done(connection.list(folder, mask, &entries))) return false;
    if (entries.empty()) return fail(noMatch, QStringLiteral("eşleşen dosya yok"));
    return true;
}

bool FtpKit::fetch(const QString& remoteName, const QString& localPath, bool failIfExists) {
    if (connection.isOpen() && failIfExists && QFile::exists(localPath))
        return fail(transferBase + writeError, QStringLiteral("dosya zaten var"));
    return done(connection.fetch(folder, remoteName, localPath, maxFile));
}

bool FtpKit::fetchBytes(const QString& remoteName, QByteArray& into, qint64 maxBytes) {
    return done(connection.fetch(folder, remoteName, &into, maxBytes));
}

// The last failure stays readable after closing.
void FtpKit::close() {
    connection.close();
    folder.clear();
}
