#include "jobs/integration/transfer.h"

#include "jobs/assistant.h"

FtpLogin ftpLogin(const Assistant& a, const QString& server, const QString& user, const QString& password) {
    FtpLogin l;
    l.server = server;
    l.user = user;
    l.password = password;
    l.port = a.install.ftpPort;
    l.connectTimeout = a.install.ftpConnectTimeout;
    l.stallTimeout = a.install.ftpStallTimeout;
    l.minRate = a.install.ftpMinRate;
    return l;
}

bool nettest(Assistant& a, const FtpLogin& login) {
    const FtpResult r = ftp::connect(login);
    if (r.kind == FtpResult::Kind::NoLibrary)
        a.addLine(QStringLiteral("İnternet bağlantısı yok !"));
    else if (!r.ok())
        a.addLine(QStringLiteral("FTP bağlantısı başarısız !"));
    a.integration.netvar = r.ok();
    return a.integration.netvar;
}

bool put_ftp(Assistant& a, const FtpLogin& login, const QString& localPath, const QString& remoteName,
             FtpResult* result) {
    const FtpResult r = ftp::put(login, localPath, remoteName);
    if (result) *result = r;
    if (r.kind == FtpResult::Kind::NoLibrary)
        a.prompter.notice(QStringLiteral("WinInet.Dll dosyası kullanılamıyor !"), 2);
    else if (r.ok())
        a.prompter.notice(QStringLiteral("İşlem tamamlandı."), 1);
    a.integration.gitti = r.ok();
    return a.integration.gitti;
}

bool get_ftp(Assistant& a, const FtpLogin& login, const QString& remoteName, const QString& localPath,
             FtpResult* result) {
    const FtpResult r = ftp::get(login, remoteName, localPath);
    if (result) *result = r;
    a.integration.geldi = r.ok();
    return a.integration.geldi;
}
