#pragma once

#include "config/result.h"

#include <QByteArray>
#include <QString>

class Paths;

// The staging folder C:\TervanSQL\Database\ and the signatures kept beside staged files.
// A staged signature "<staged>.sig" holds the 64 signature bytes followed by the remote file
// name (UTF-8) they were made for, so every later installation step can verify again.
namespace staging {

QString folder(const Paths& p);
// A file of the staging folder; `name` must already be a safe plain name.
QString file(const Paths& p, const QString& name);
QString signatureFile(const QString& stagedPath);

// Fails with the system's reason.
Result<> writeSignature(const QString& stagedPath, const QByteArray& sig, const QString& remoteName);

struct Signature {
    QByteArray sig;
    QString remoteName;
};
// Fails when there is none ("imza yok").
Result<Signature> readSignature(const QString& stagedPath);

// The staged file and its signature go together.
void remove(const QString& stagedPath);

// Whether the staged file carries a valid signature by `key` for a remote name that stages
// under this very file name; the failure says what failed.
Result<> verify(const QByteArray& key, const QString& stagedPath);

} // namespace staging
