#pragma once

#include "platform/ftpkit.h"

#include <optional>

class Assistant;

// The renewal: compares the installed main program's build with the builds offered on the update
// server, downloads every offered file with its signature into the staging folder when they
// differ, and installs the staged programs unless the main product runs. `_mesajgoster` 0 shows
// every message; any other value leaves out the running warning and the up-to-date message.
// False when it ended with an error (no connection, unreadable program, missing folder, failed
// listing or download, a file refused or not installed).
bool exyenile(Assistant& a, int _mesajgoster, std::optional<FtpKit::Timeouts> timeouts = std::nullopt);
