/*
 * Signs and checks a name together with a file's bytes through libsodium's multi-part signing,
 * which is the prehashed Ed25519ph form, so its signatures do not interchange with those of
 * crypto_sign_detached. Both sides begin with start() and then add the content, so they hash the
 * same message; a change in start() invalidates signatures already made.
 */
#include "platform/signature.h"

#include <QFile>
#include <sodium.h>

namespace {
bool ready() {
    // sodium_init answers 0 the first time and 1 when already initialised; only a negative value
    // is a failure.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

void start(crypto_sign_state* st, const QString& name) {
    crypto_sign_init(st);
    const QByteArray n = name.toUtf8();
    crypto_sign_update(st, reinterpret_cast<const unsigned char*>(n.constData()), size_t(n.size()));
    // The zero byte ends the name: "ab" with the bytes "c" and "a" with "bc" would otherwise hash
    // alike.
    const unsigned char zero = 0;
    crypto_sign_update(st, &zero, 1);
}
} // namespace

namespace signature {

Result<> verifyFile(const QByteArray& publicKey, const QString& name, const QString& path, const QByteArray& sig) {
    if (!ready()) return failed(QStringLiteral("imza kitaplığı açılamadı"));
    if (publicKey.size() != publicKeyBytes) return failed(QStringLiteral("yayıncı anahtarı ayarlı değil"));
    if (sig.size() != signatureBytes) return failed(QStringLiteral("imza yok ya da bozuk"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failed(f.errorString());
    crypto_sign_state st;
    start(&st, name);
    QByteArray buf(1 << 16, Qt::Uninitialized);
    // Reads 64 KiB at a time, so the memory needed does not grow with the file; 0 is the end, a
    // negative count an error.
    for (;;) {
        const qint64 n = f.read(buf.data(), buf.size());
        if (n < 0) return failed(f.errorString());
        if (n == 0) break;
        crypto_sign_update(&st, reinterpret_cast<const unsigned char*>(buf.constData()), size_t(n));
    }
    QByteArray s = sig;
    if (crypto_sign_final_verify(&st, reinterpret_cast<unsigned char*>(s.data()),
                                 reinterpret_cast<const unsigned char*>(publicKey.constData())) != 0)
        return failed(QStringLiteral("imza geçersiz"));
    return {};
}

QByteArray sign(const QByteArray& secretKey, const QString& name, const QByteArray& bytes) {
    // An empty result means that nothing was signed.
    if (!ready() || secretKey.size() != secretKeyBytes) return {};
    crypto_sign_state st;
    start(&st, name);
    crypto_sign_update(&st, reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    QByteArray sig(signatureBytes, '\0');
    crypto_sign_final_create(&st, reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return sig;
}

std::pair<QByteArray, QByteArray> newKeyPair() {
    QByteArray pk(publicKeyBytes, '\0'), sk(secretKeyBytes, '\0');
    if (ready())
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()), reinterpret_cast<unsigned char*>(sk.data()));
    return {pk, sk};
}

} // namespace signature
