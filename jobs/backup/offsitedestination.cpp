/*
 * Turns the target setting into a destination object, choosing FTP or a folder by the form of the
 * text and giving a failure with its reason for anything else. Only the setting is judged here;
 * reaching the place is left to the object's open().
 */
#include "jobs/backup/offsitedestination.h"

#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

Result<std::unique_ptr<OffsiteDestination>> offsiteDestination(const InstallSettings& install, const Paths& paths) {
    const QString target = install.offsite.target.trimmed();
    if (target.isEmpty()) return failed(QStringLiteral("[offsite] target girilmemiş"));
    if (target.startsWith(QStringLiteral("ftp://"), Qt::CaseInsensitive)) {
        const QUrl url(target, QUrl::StrictMode);
        // The colons of an IPv6 address do not fit this form, so such a host is refused.
        static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9._-]+$"));
        if (!url.isValid() || url.host().isEmpty() || !host.match(url.host()).hasMatch())
            return failed(QStringLiteral("[offsite] target bir FTP adresi değil (ftp://sunucu:port/klasör/)"));
        // The password has its own entry, written and kept like the update server's.
        if (!url.userInfo().isEmpty())
            return failed(QStringLiteral("[offsite] target kullanıcı adı ya da parola taşımamalı; user= ve password= "
                                         "ayrı girilir"));
        if (url.hasQuery() || url.hasFragment())
            return failed(QStringLiteral("[offsite] target bir FTP klasörü değil"));
        // Without a port in the address 21 is used; the range check keeps the later cast to
        // quint16 exact.
        const int port = url.port(21);
        if (port <= 0 || port > 65535) return failed(QStringLiteral("[offsite] target portu kullanılamaz"));
        // "/a/b/" becomes "a/b" and a lone "/" becomes empty, for which FtpDestination enters no
        // folder.
        QString folder = url.path(QUrl::FullyDecoded);
        while (folder.startsWith(QLatin1Char('/')))
            folder.remove(0, 1);
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // Whole path parts are compared: "a/../b" is refused, "a..b" is not.
        if (folder.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return failed(QStringLiteral("[offsite] target klasörü '..' içeremez"));
        if (install.offsite.user.isEmpty()) return failed(QStringLiteral("[offsite] user girilmemiş"));
        return ftpDestination(install, url.host(), quint16(port), folder);
    }
    // Keeps an address of another scheme from being read as a folder path.
    if (target.contains(QStringLiteral("://")))
        return failed(QStringLiteral("[offsite] target ne bir FTP adresi ne bir klasör"));
    QString folder = QDir::fromNativeSeparators(paths.settingFolder(target));
    if (folder.isEmpty()) return failed(QStringLiteral("[offsite] target tam bir klasör yolu değil"));
    // FolderDestination joins folder and file name directly, so the closing slash must be there.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folderDestination(folder);
}
