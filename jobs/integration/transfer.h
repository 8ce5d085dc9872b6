#pragma once

#include "platform/ftpclient.h"

#include <QString>

class Assistant;

// The FTP operations of the windows, with the activity lines and notices the system gives them.
// Server, user and password come from the FTP settings row; port and timeouts from the
// installation settings.
FtpLogin ftpLogin(const Assistant& a, const QString& server, const QString& user, const QString& password);

// Connects and logs in; a failure appends its line. The result is kept in netvar.
bool nettest(Assistant& a, const FtpLogin& login);
// Passive, binary; the notice "İşlem tamamlandı." on success. Kept in gitti. `result` gets the reason.
bool put_ftp(Assistant& a, const FtpLogin& login, const QString& localPath, const QString& remoteName,
             FtpResult* result = nullptr);
// Active, binary, replacing the local file; silent. Kept in geldi. `error` gets the reason.
bool get_ftp(Assistant& a, const FtpLogin& login, const QString& remoteName, const QString& localPath,
             FtpResult* result = nullptr);
