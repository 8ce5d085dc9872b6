#pragma once

#include "platform/ftplisting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One FTP login to the integration server. The password is only ever handed to the transfer
// library; no result text carries it.
struct FtpLogin {
    QString server;
    QString user;
    QString password;
    quint16 port = 21;
    int connectTimeout = 15; // seconds to reach the server and log in
    int stallTimeout = 60;   // seconds to wait for an answer; a transfer slower than minRate over as long ends
    int minRate = 1024;      // bytes a second; a trickle below it is no transfer
    // Explicit FTPS (AUTH TLS on the control connection, PROT P on the data connections): off, used
    // when the server offers it, or required. The server's certificate is always verified, against
    // the system's store or the PEM file `caFile`.
    enum class Tls { Off, IfOffered, Required };
    Tls tls = Tls::Off;
    QString caFile;
};

struct FtpResult {
    // Local: the local file could not be read or written.
    enum class Kind { Ok, NoLibrary, Refused, Failed, Local };
    Kind kind = Kind::Failed;
    // Why: for Local the system's reason, else the server's or the connection's, or which time
    // rule ended the transfer; never the password, never a text left from an earlier step.
    QString error;
    int code = 0;         // the transfer library's code of the failure (libcurl's CURLcode), 0 for none
    bool missing = false; // Failed because the server has no file of that name
    bool ok() const { return kind == Kind::Ok; }
};

// Every call opens its own connection, works in the folder the server puts the user in after
// logging in, and closes the connection before it returns. Remote names are plain file names.
namespace ftp {
// Connects and logs in. Refused when the server cannot be reached or refuses the login.
FtpResult connect(const FtpLogin& login);
// Passive mode, binary. The file is stored under a temporary name, its size on the server is
// compared with the local one, and only then is it renamed to `remoteName`: the name never
// shows a partial file.
FtpResult put(const FtpLogin& login, const QString& localPath, const QString& remoteName);
// Active mode, binary. The file lands under a temporary name beside `localPath` and replaces
// `localPath` only when complete.
FtpResult get(const FtpLogin& login, const QString& remoteName, const QString& localPath);
// The names of the files of the login folder.
FtpResult list(const FtpLogin& login, QStringList* names);
} // namespace ftp

namespace ftp {
// One login kept open for several commands, for a caller that works in a folder of the server:
// the folder path goes to the server in one CWD, as written, backslashes and all, relative to the
// folder the server puts the user in after logging in. Passive mode, binary.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects and logs in; the login folder stays current. A server name that is no plain host
    // name or address, or port 0, is refused before anything is sent.
    FtpResult logIn(const FtpLogin& login);
    bool isOpen() const;
    // Ok when `folder` can be entered.
    FtpResult enter(const QString& folder);
    // The entries of `folder` matching `mask`, with their kinds: the machine listing (MLSD), or
    // the plain one where the server has none.
    FtpResult list(const QString& folder, const QString& mask, std::vector<Entry>* entries);
    // `remoteName` of `folder` lands at localPath + ".part", one fixed name so that a download cut
    // short (even by kill -9) is replaced by the next, and takes the name `localPath` only when
    // whole. More than `maxBytes` fails.
    FtpResult fetch(const QString& folder, const QString& remoteName, const QString& localPath, qint64 maxBytes);
    // A small remote file into memory; more than `maxBytes` fails.
    FtpResult fetch(const QString& folder, const QString& remoteName, QByteArray* into, qint64 maxBytes);
    // `localPath` into `folder` under `partName`, its size on the server (SIZE) compared with the
    // local one, then renamed to `remoteName`, replacing a file of that name: the name never shows a
    // partial file. A failed step leaves the temporary file for the next store to replace.
    FtpResult store(const QString& folder, const QString& localPath, const QString& partName,
                    const QString& remoteName);
    // Removes the file `remoteName` of `folder`.
    FtpResult remove(const QString& folder, const QString& remoteName);
    void close();

private:
    struct State;
    std::unique_ptr<State> d;
};
} // namespace ftp
