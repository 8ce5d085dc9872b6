#include "jobs/renewal/staging.h"

#include "jobs/renewal/names.h"
#include "platform/paths.h"
#include "platform/signature.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace staging {

QString folder(const Paths& p) {
    return p.fixed(QStringLiteral("C:\\TervanSQL\\Database"));
}

QString file(const Paths& p, const QString& name) {
    return p.fixed(QStringLiteral("C:\\TervanSQL\\Database\\") + name);
}

QString signatureFile(const QString& stagedPath) {
    return stagedPath + QStringLiteral(".sig");
}

bool writeSignature(const QString& stagedPath, const QByteArray& sig, const QString& remoteName, QString* error) {
    QSaveFile out(signatureFile(stagedPath));
    const QByteArray bytes = sig + remoteName.toUtf8();
    // Unbuffered: a write that fails while commit() flushes is not reported by commit().
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (error) *error = out.errorString();
        return false;
    }
    return true;
}

std::optional<Signature> readSignature(const QString& stagedPath) {
    QFile f(signatureFile(stagedPath));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = f.read(signature::signatureBytes + 4 * renewalnames::maxName + 1);
    if (all.size() <= signature::signatureBytes) return std::nullopt;
    return Signature{all.left(signature::signatureBytes), QString::fromUtf8(all.mid(signature::signatureBytes))};
}

void remove(const QString& stagedPath) {
    QFile::remove(stagedPath);
    QFile::remove(signatureFile(stagedPath));
}

bool verify(const QByteArray& key, const QString& stagedPath, QString* why) {
    const auto s = readSignature(stagedPath);
    if (!s) {
        *why = QStringLiteral("imza yok");
        return false;
    }
    // A file signed under another name (TERVANSYS_124.ex) must not pass as this one (TERVAN.exe).
    if (!renewalnames::safeRemoteName(s->remoteName) ||
        renewalnames::stagedName(s->remoteName).compare(QFileInfo(stagedPath).fileName(), Qt::CaseInsensitive) != 0) {
        *why = QStringLiteral("imza başka bir dosyanın");
        return false;
    }
    return signature::verifyFile(key, s->remoteName, stagedPath, s->sig, why);
}

} // namespace staging
