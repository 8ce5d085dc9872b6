#pragma once

#include <QString>
#include <QStringList>

// One FTP login to the integration server. The password is only ever handed to the transfer
// library; no result text carries it.
struct FtpLogin {
    QString server;
    QString user;
    QString password;
    quint16 port = 21;
    int connectTimeout = 15; // seconds to reach the server and log in
    int stallTimeout = 60;   // seconds without an answer or a transferred byte
};

struct FtpResult {
    // Local: the local file could not be read or written.
    enum class Kind { Ok, NoLibrary, Refused, Failed, Local };
    Kind kind = Kind::Failed;
    QString error; // the library's description, without the password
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
