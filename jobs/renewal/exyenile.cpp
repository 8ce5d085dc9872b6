#include "jobs/renewal/exyenile.h"

#include "jobs/jobcontext.h"
#include "jobs/renewal/install.h"
#include "jobs/renewal/mainproduct.h"
#include "jobs/renewal/names.h"
#include "jobs/renewal/staging.h"
#include "jobs/run.h"
#include "platform/peversion.h"
#include "platform/signature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace {
const QString title = QStringLiteral("Uyarı");

// A remote name as it may be shown: control characters would garble the message.
QString shown(QString name) {
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char('?');
    return name;
}

// One offered file to its staged name, and its signature beside it. A file the server has no
// signature for is staged unsigned (and refused where it is verified); a signature that cannot
// be fetched or stored is a failed download, not an unsigned file.
Result<> fetchSigned(FtpKit& ftp, const QString& name, const QString& staged) {
    if (!ftp.fetch(name, staged, false)) return failed(ftp.errorText());
    QByteArray sig;
    if (!ftp.fetchBytes(name + QStringLiteral(".sig"), sig, 4096)) {
        if (ftp.lastMissing()) return {};
        return failed(QStringLiteral("imza alınamadı: ") + ftp.errorText());
    }
    if (sig.size() != signature::signatureBytes) return {};
    if (const Result<> stored = staging::writeSignature(staged, sig, name); !stored)
        return failed(QStringLiteral("imza kaydedilemedi: ") + stored.error().text);
    return {};
}

// Steps 3 to 9; the caller shows the closing notice and closes the connection.
bool checkAndRenew(JobContext& c, QSet<QString>& running, FtpKit& ftp, int _mesajgoster) {
    const Result<ProgramVersion> read = readVersionResource(c.paths.fixed(QStringLiteral("C:\\TervanSQL\\TERVAN.exe")));
    const QString product = read ? read->productName.trimmed() : QString();
    if (!read || product.isEmpty()) {
        const QString why = read ? QStringLiteral("ürün adı yok") : read.error().text;
        c.prompter.message(QStringLiteral("C:\\TervanSQL\\TERVAN.exe sürüm bilgisi okunamadı (") + why +
                               QStringLiteral("). Yenileme yapılmadı."),
                           title, Prompter::Icon::Exclamation);
        return false;
    }
    if (c.install.renewalKey.size() != signature::publicKeyBytes) {
        // Nothing fetched could be verified, so nothing is fetched.
        c.prompter.message(QStringLiteral("Yenileme için yayıncı anahtarı ayarlı değil. Yenileme yapılmadı."), title,
                           Prompter::Icon::Exclamation);
        return false;
    }
    if (!ftp.changeFolder(c.install.update.folder + QLatin1Char('\\') + product + QLatin1Char('\\'))) return false;

    std::vector<FtpKit::Entry> listed;
    if (!ftp.list(QStringLiteral("*.ex"), listed)) {
        if (ftp.errorCode(false) != FtpKit::noMatch) {
            ftp.errorCode(false);
            return false;
        }
    }
    if (listed.empty()) return true;

    QStringList kept, refused;
    for (const FtpKit::Entry& e : listed) {
        if (e.kind != QLatin1String("N")) continue;
        const QString name = renewalnames::cut(e.name);
        if (renewalnames::safeRemoteName(name))
            kept << name;
        else
            refused << shown(name);
    }
    bool ok = true;
    if (!refused.isEmpty()) {
        c.prompter.message(QStringLiteral("Güvenli olmayan uzak dosya adları alınmadı: ") +
                               refused.join(QStringLiteral(", ")),
                           title, Prompter::Icon::Exclamation);
        ok = false;
    }

    const long long installed = renewalnames::installedBuild(*read);
    bool due = false;
    for (const QString& name : kept) {
        const long long build = renewalnames::buildNumber(name);
        if (build != 0 && build != installed) due = true;
    }
    bool fetchFailed = false;
    if (due) {
        QDir().mkpath(staging::folder(c.paths));
        QStringList notFetched, refusedFiles;
        for (const QString& name : kept) {
            const QString staged = staging::file(c.paths, renewalnames::stagedName(name));
            // The old signature never pairs with a new file.
            QFile::remove(staging::signatureFile(staged));
            if (const Result<> fetched = fetchSigned(ftp, name, staged); !fetched) {
                // No mix of an older staged program with newer ones.
                staging::remove(staged);
                notFetched << shown(name + QStringLiteral(" (") + fetched.error().text + QLatin1Char(')'));
                continue;
            }
            // The installation step verifies the programs; nothing else would ever look at a file
            // that is not the vendor's, and it would stay taking room beside the system database.
            if (isProgramName(QFileInfo(staged).fileName())) continue;
            if (const Result<> verified = staging::verify(c.install.renewalKey, staged); !verified) {
                staging::remove(staged);
                refusedFiles << shown(name + QStringLiteral(" (") + verified.error().text + QLatin1Char(')'));
            }
        }
        if (!notFetched.isEmpty()) {
            c.prompter.message(QStringLiteral("Uzak sunucudan alınamayan dosyalar: ") +
                                   notFetched.join(QStringLiteral(", ")),
                               title, Prompter::Icon::Exclamation);
            ok = false;
            fetchFailed = true;
        }
        if (!refusedFiles.isEmpty()) {
            c.prompter.message(QStringLiteral("Doğrulanamayan dosyalar silindi: ") +
                                   refusedFiles.join(QStringLiteral(", ")),
                               title, Prompter::Icon::Exclamation);
            ok = false;
        }
    }

    if (mainProductRunning()) {
        if (_mesajgoster == 0)
            c.prompter.message(
                QStringLiteral("TERVAN (Zezeroroz Evizere Diridiz) şuan çalışıyor..!Lütfen programı kapatınız...!"),
                QStringLiteral("Dikkat.!"), Prompter::Icon::Exclamation);
        return ok;
    }
    // Not inside a timer's installation step that waits on a message box: that one goes on and reports.
    InstallOutcome r;
    if (!runGuarded(running, QStringLiteral("exeyenileme"), [&] { r = installStaged(c); })) return ok;
    if (r.installed > 0)
        showRenewed(c);
    else if (_mesajgoster == 0 && !r.failed && !fetchFailed) // a failed download is no current version
        c.prompter.message(QStringLiteral("TERVAN versiyonu güncel..."), QString(), Prompter::Icon::Information);
    return ok && !r.failed;
}
} // namespace

bool exyenile(JobContext& c, QSet<QString>& running, int _mesajgoster, std::optional<FtpKit::Timeouts> timeouts) {
    const InstallSettings::UpdateServer& u = c.install.update;
    // The update server's own limits unless a caller sets them.
    FtpKit ftp(timeouts.value_or(FtpKit::Timeouts{u.connectTimeout, u.stallTimeout, u.minRate}));
    if (!ftp.open(u.user, u.password, u.host, u.port)) {
        c.prompter.message(QStringLiteral("Ftp sunucusuna bağlantı kurulamıyor..!"), title,
                           Prompter::Icon::Exclamation);
        return false;
    }
    c.prompter.notice(QStringLiteral("Uzak sunucudan dosya kontrol işlemleri yapılıyor..!  Lütfen Bekleyiniz.."), -1);
    const bool ok = checkAndRenew(c, running, ftp, _mesajgoster);
    c.prompter.notice(QStringLiteral("Uzak sunucudan dosya kontrol işlemleri yapıldı..!"), 0.05);
    ftp.close();
    return ok;
}
