/*
 * Hashes and checks a code with libsodium. Both functions trim the code and encode it as UTF-8 in
 * the same way, so blanks around it make no difference, and both wipe that byte copy after
 * hashing.
 */
#include "platform/servicecode.h"

#include <sodium.h>

namespace servicecode {

QString hash(const QString& code) {
    if (sodium_init() < 0) return {};
    QByteArray pw = code.trimmed().toUtf8();
    // The text holds the salt and cost settings too, so verifying needs nothing else stored.
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(pw.data(), size_t(pw.size()));
    return rc == 0 ? QString::fromLatin1(out) : QString();
}

bool matches(const QString& storedHash, const QString& typed) {
    if (storedHash.isEmpty() || sodium_init() < 0) return false;
    const QByteArray h = storedHash.toLatin1();
    QByteArray pw = typed.trimmed().toUtf8();
    // An empty entry is refused before the costly hash is computed.
    if (pw.isEmpty()) return false;
    const bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), size_t(pw.size())) == 0;
    sodium_memzero(pw.data(), size_t(pw.size()));
    return ok;
}

} // namespace servicecode
