#pragma once

#include "config/result.h"
#include "jobs/activity.h"
#include "platform/ftpclient.h"

#include <QString>

class JobContext;
struct IntegrationState;

// The FTP operations of the windows, with the activity lines and notices the system gives them.
// Server, user and password come from the FTP settings row; port and timeouts from the
// installation settings. Each keeps its outcome in netvar, gitti or geldi; a failure has given
// its line already and carries that line's text.
FtpLogin ftpLogin(const JobContext& c, const QString& server, const QString& user, const QString& password);

// Connects and logs in.
Result<> nettest(JobContext& c, IntegrationState& s, const FtpLogin& login);
// Passive, binary; the notice "İşlem tamamlandı." on success. A transfer cut off or refused gets
// one line a day.
Result<> put_ftp(JobContext& c, IntegrationState& s, const FtpLogin& login, const QString& localPath,
                 const QString& remoteName);
// Active, binary, replacing the local file. False when the server has no such file yet, which is
// the usual case and says nothing; a folder that cannot take it, or a transfer cut off, gets one
// line a day.
Result<bool> get_ftp(JobContext& c, IntegrationState& s, const FtpLogin& login, const QString& remoteName,
                     const QString& localPath);

// "[ FTP - date ] " + message: the windows' error line.
Activity ftpErrorLine(const JobContext& c, const QString& message);
