#include "jobs/renewal/install.h"

#include "jobs/jobcontext.h"
#include "jobs/renewal/mainproduct.h"
#include "jobs/renewal/staging.h"
#include "platform/filereplace.h"
#include "platform/signature.h"

#include <QFile>

namespace {
const char* const programs[] = {"TERVAN.exe", "TERVANSYS.exe"};

void warn(JobContext& c, const QString& text) {
    c.prompter.message(text, QStringLiteral("Dikkat.!"), Prompter::Icon::Exclamation);
}
} // namespace

bool isProgramName(const QString& fileName) {
    // Case is ignored, so "tervan.EXE" matches too. exyenile skips its own verification for names
    // that match here and leaves it to installStaged.
    for (const char* program : programs)
        if (fileName.compare(QLatin1String(program), Qt::CaseInsensitive) == 0) return true;
    return false;
}

InstallOutcome installStaged(JobContext& c) {
    InstallOutcome r;
    for (const char* program : programs) {
        const QString name = QString::fromLatin1(program);
        const QString staged = staging::file(c.paths, name);
        if (!QFile::exists(staged)) continue;
        const QString stagedShown = QStringLiteral("C:\\TervanSQL\\Database\\") + name;
        if (c.install.renewalKey.size() != signature::publicKeyBytes) {
            // Not proven bad, only unverifiable here: it waits until the key is set.
            warn(c, stagedShown + QStringLiteral(" kurulmadı: yayıncı anahtarı ayarlı değil."));
            r.failed = true;
            continue;
        }
        if (const Result<> verified = staging::verify(c.install.renewalKey, staged); !verified) {
            staging::remove(staged);
            warn(c, stagedShown + QStringLiteral(" doğrulanamadı (") + verified.error().text +
                        QStringLiteral("); kurulmadı ve silindi."));
            r.failed = true;
            continue;
        }
        const QString target = c.paths.fixed(QStringLiteral("C:\\TervanSQL\\") + name);
        const staging::Signature sig = *staging::readSignature(staged);
        // The copy is checked again where it lies, so a fault while copying cannot be installed.
        const CopyCheck check = [&](const QString& copy) {
            return signature::verifyFile(c.install.renewalKey, sig.remoteName, copy, sig.sig);
        };
        if (const Result<> replaced = replaceFile(staged, target, target + QStringLiteral(".eski"), check); !replaced) {
            warn(c, QStringLiteral("C:\\TervanSQL\\") + name + QStringLiteral(" kurulamadı (") + replaced.error().text +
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

InstallOutcome installationStep(JobContext& c) {
    // `failed` stays false here, so a tick records nothing and a single run returns true.
    if (mainProductRunning()) return {.running = true};
    return installStaged(c);
}

void showRenewed(JobContext& c) {
    warn(c, QStringLiteral("TERVAN versiyon yenilemesi yapılmıştır..!\r\n"
                           "TERVAN kullanıcılarını sistemden çıkarıp programı çalıştırınız...!"));
}

std::optional<Outcome> exeyenilemeTick(JobContext& c) {
    const InstallOutcome r = installationStep(c);
    if (r.installed > 0) showRenewed(c);
    if (r.failed) return Outcome::FailedAndReported;
    if (r.installed > 0) return Outcome::Ran;
    return std::nullopt;
}

bool runExeyenileme(JobContext& c) {
    const InstallOutcome r = installationStep(c);
    if (r.installed > 0) showRenewed(c);
    return !r.failed;
}
