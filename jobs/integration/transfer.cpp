#include "jobs/integration/transfer.h"

#include "jobs/integration/integrationstate.h"
#include "jobs/integration/refusals.h"
#include "jobs/jobcontext.h"

namespace {
// The line once a day under `key`, and the failure that carries it.
std::unexpected<Failure> reported(JobContext& c, IntegrationState& s, const QString& key, const Activity& line) {
    lineOnce(c, s, key, line);
    return failed(activityLine(line));
}
} // namespace

Activity ftpErrorLine(const JobContext& c, const QString& message) {
    return labelledError(QStringLiteral("FTP"), c.clock.now(), message);
}

FtpLogin ftpLogin(const JobContext& c, const QString& server, const QString& user, const QString& password) {
    FtpLogin l;
    l.server = server;
    l.user = user;
    l.password = password;
    l.port = c.install.ftpPort;
    l.connectTimeout = c.install.ftpConnectTimeout;
    l.stallTimeout = c.install.ftpStallTimeout;
    l.minRate = c.install.ftpMinRate;
    return l;
}

Result<> nettest(JobContext& c, IntegrationState& s, const FtpLogin& login) {
    const FtpResult r = ftp::connect(login);
    if (r.ok()) {
        s.netvar = true;
        return {};
    }
    const QString line = r.kind == FtpResult::Kind::NoLibrary ? QStringLiteral("İnternet bağlantısı yok !")
                                                              : QStringLiteral("FTP bağlantısı başarısız !");
    c.activityLog().add(noteLine(Activity::Kind::Error, line));
    s.netvar = false;
    return failed(line);
}

Result<> put_ftp(JobContext& c, IntegrationState& s, const FtpLogin& login, const QString& localPath,
                 const QString& remoteName) {
    // A missing library shows its notice and then also falls through to the failure below, so the
    // caller never takes it for an upload.
    const FtpResult r = ftp::put(login, localPath, remoteName);
    if (r.kind == FtpResult::Kind::NoLibrary)
        c.prompter.notice(QStringLiteral("WinInet.Dll dosyası kullanılamıyor !"), 2);
    else if (r.ok())
        c.prompter.notice(QStringLiteral("İşlem tamamlandı."), 1);
    // Set on both outcomes, so a failed upload clears the success of an earlier one.
    s.gitti = r.ok();
    if (r.ok()) return {};
    // The system says nothing here; a transfer cut off is still worth one line a day.
    return reported(c, s, QStringLiteral("put:") + localPath,
                    ftpErrorLine(c, localPath + QStringLiteral(" gönderilemedi: ") + r.error));
}

Result<bool> get_ftp(JobContext& c, IntegrationState& s, const FtpLogin& login, const QString& remoteName,
                     const QString& localPath) {
    const FtpResult r = ftp::get(login, remoteName, localPath);
    s.geldi = r.ok();
    if (r.ok()) return true;
    if (r.kind == FtpResult::Kind::Local)
        return reported(c, s, QStringLiteral("import:") + localPath,
                        noteLine(Activity::Kind::Error, localPath + QStringLiteral(" yazılamadı: ") + r.error));
    if (r.missing) return false;
    return reported(c, s, QStringLiteral("get:") + remoteName,
                    ftpErrorLine(c, remoteName + QStringLiteral(" alınamadı: ") + r.error));
}
