#pragma once

#include "platform/ftpkit.h"

#include <QSet>
#include <QString>
#include <optional>

class JobContext;

// The renewal: compares the installed main program's build with the builds offered on the update
// server, downloads every offered file with its signature into the staging folder when they
// differ, and installs the staged programs unless the main product runs. `_mesajgoster` 0 shows
// every message; any other value leaves out the running warning and the up-to-date message.
// `running`, the jobs running now on this thread: the installation is left to an installation
// step of exeyenileme that waits on a message box in an outer frame.
// False when it ended with an error (no connection, unreadable program, missing folder, failed
// listing or download, a file refused or not installed); each has shown its message.
bool exyenile(JobContext& c, QSet<QString>& running, int _mesajgoster,
              std::optional<FtpKit::Timeouts> timeouts = std::nullopt);
