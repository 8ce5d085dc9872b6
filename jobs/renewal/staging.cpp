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

Result<> writeSignature(const QString& stagedPath, const QByteArray& sig, const QString& remoteName) {
    QSaveFile out(signatureFile(stagedPath));
    // The signature must be exactly signatureBytes long, because readSignature cuts there: 64
    // bytes plus TERVAN_123.ex makes 77. Until commit() succeeds, an earlier signature file stays
    // as it was.
    const QByteArray bytes = sig + remoteName.toUtf8();
    // Unbuffered: a write that fails while commit() flushes is not reported by commit().
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size() || !out.commit())
        return failed(out.errorString());
    return {};
}

Result<Signature> readSignature(const QString& stagedPath) {
    QFile f(signatureFile(stagedPath));
    // The read is bounded to 64 + 4 * 50 + 1 = 265 bytes, room for a name of maxName characters in
    // UTF-8.
    const QByteArray all =
        f.open(QIODevice::ReadOnly) ? f.read(signature::signatureBytes + 4 * renewalnames::maxName + 1) : QByteArray();
    // A missing or unreadable file arrives here as empty bytes; a signature with no name after it
    // fails too.
    if (all.size() <= signature::signatureBytes) return failed(QStringLiteral("imza yok"));
    return Signature{all.left(signature::signatureBytes), QString::fromUtf8(all.mid(signature::signatureBytes))};
}

void remove(const QString& stagedPath) {
    QFile::remove(stagedPath);
    QFile::remove(signatureFile(stagedPath));
}

Result<> verify(const QByteArray& key, const QString& stagedPath) {
    const Result<Signature> s = readSignature(stagedPath);
    if (!s) return std::unexpected(s.error());
    // A file signed under another name (TERVANSYS_124.ex) must not pass as this one (TERVAN.exe).
    if (!renewalnames::safeRemoteName(s->remoteName) ||
        renewalnames::stagedName(s->remoteName).compare(QFileInfo(stagedPath).fileName(), Qt::CaseInsensitive) != 0)
        return failed(QStringLiteral("imza başka bir dosyanın"));
    return signature::verifyFile(key, s->remoteName, stagedPath, s->sig);
}

} // namespace staging
