#pragma once

#include "config/result.h"

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of program files. The signed message is the file's remote name,
// a zero byte and the file's bytes, so a signed file cannot pose under another name.
namespace signature {

constexpr int publicKeyBytes = 32;
constexpr int secretKeyBytes = 64;
constexpr int signatureBytes = 64;

// Whether `sig` is a valid signature by `publicKey` of `name` and the file's bytes; the Failure
// says why not (unreadable file, wrong key size, mismatch).
Result<> verifyFile(const QByteArray& publicKey, const QString& name, const QString& path, const QByteArray& sig);

// The vendor's side, and the tests': signs name and bytes with a secret key.
QByteArray sign(const QByteArray& secretKey, const QString& name, const QByteArray& bytes);
// A new key pair: public, secret.
std::pair<QByteArray, QByteArray> newKeyPair();

} // namespace signature
