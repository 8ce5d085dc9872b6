#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class Paths;

// The staging folder C:\TervanSQL\Database\ and the signatures kept beside staged files.
// A staged signature "<staged>.sig" holds the 64 signature bytes followed by the remote file
// name (UTF-8) they were made for, so every later installation step can verify again.
namespace staging {

QString folder(const Paths& p);
// A file of the staging folder; `name` must already be a safe plain name.
QString file(const Paths& p, const QString& name);
QString signatureFile(const QString& stagedPath);

bool writeSignature(const QString& stagedPath, const QByteArray& sig, const QString& remoteName, QString* error);

struct Signature {
    QByteArray sig;
    QString remoteName;
};
std::optional<Signature> readSignature(const QString& stagedPath);

// The staged file and its signature go together.
void remove(const QString& stagedPath);

// True when the staged file carries a valid signature by `key` for a remote name that stages
// under this very file name. `why` says what failed.
bool verify(const QByteArray& key, const QString& stagedPath, QString* why);

} // namespace staging
