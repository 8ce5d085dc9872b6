#include "jobs/renewal/install.h"

#include "jobs/assistant.h"
#include "jobs/renewal/mainproduct.h"
#include "jobs/renewal/staging.h"
#include "platform/filereplace.h"
#include "platform/signature.h"

#include <QFile>

namespace {
const char* const programs[] = {"TERVAN.exe", "TERVANSYS.exe"};

void warn(Assistant& a, const QString& text) {
    a.prompter.message(text, QStringLiteral("Dikkat.!"), Prompter::Icon::Exclamation);
}
} // namespace

bool isProgramName(const QString& fileName) {
    for (const char* program : programs)
        if (fileName.compare(QLatin1String(program), Qt::CaseInsensitive) == 0) return true;
    return false;
}

InstallOutcome installStaged(Assistant& a) {
    InstallOutcome r;
    for (const char* program : programs) {
        const QString name = QString::fromLatin1(program);
        const QString staged = staging::file(a.paths, name);
        if (!QFile::exists(staged)) continue;
        const QString stagedShown = QStringLiteral("C:\\TervanSQL\\Database\\") + name;
        if (a.install.renewalKey.size() != signature::publicKeyBytes) {
            // Not proven bad, only unverifiable here: it waits until the key is set.
            warn(a, stagedShown + QStringLiteral(" kurulmadı: yayıncı anahtarı ayarlı değil."));
            r.failed = true;
            continue;
        }
        QString why;
        if (!staging::verify(a.install.renewalKey, staged, &why)) {
            staging::remove(staged);
            warn(a,
                 stagedShown + QStringLiteral(" doğrulanamadı (") + why + QStringLiteral("); kurulmadı ve silindi."));
            r.failed = true;
            continue;
        }
        const QString target = a.paths.fixed(QStringLiteral("C:\\TervanSQL\\") + name);
        const staging::Signature sig = *staging::readSignature(staged);
        // The copy is checked again where it lies, so a fault while copying cannot be installed.
        const CopyCheck check = [&](const QString& copy, QString* reason) {
            return signature::verifyFile(a.install.renewalKey, sig.remoteName, copy, sig.sig, reason);
        };
        if (const Result<> replaced = replaceFile(staged, target, target + QStringLiteral(".eski"), check); !replaced) {
            warn(a, QStringLiteral("C:\\TervanSQL\\") + name + QStringLiteral(" kurulamadı (") + replaced.error().text +
                        QStringLiteral("); kurulu program olduğu gibi kaldı."));
            r.failed = true;
            continue;
        }
        if (QFile::exists(target)) {
            staging::remove(staged);
            ++r.installed;
        }
    }
    return r;
}

InstallOutcome installationStep(Assistant& a) {
    if (mainProductRunning()) return {.running = true};
    return installStaged(a);
}

void showRenewed(Assistant& a) {
    warn(a, QStringLiteral("TERVAN versiyon yenilemesi yapılmıştır..!\r\n"
                           "TERVAN kullanıcılarını sistemden çıkarıp programı çalıştırınız...!"));
}

void exeyenilemeTick(Assistant& a) {
    if (installationStep(a).installed > 0) showRenewed(a);
}

bool runExeyenileme(Assistant& a) {
    const InstallOutcome r = installationStep(a);
    if (r.installed > 0) showRenewed(a);
    return !r.failed;
}
