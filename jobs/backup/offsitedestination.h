#pragma once

#include "config/installsettings.h"
#include "config/result.h"

#include <QString>
#include <QStringList>
#include <memory>

class Paths;

// Where the copies of the verified archives go: an FTP server folder or a folder that may be a
// network share. The failures say why, never with the password.
class OffsiteDestination {
public:
    virtual ~OffsiteDestination() = default;
    // What a line shows of it: the folder, or the server's address and folder.
    virtual QString shown() const = 0;
    // Reaches it (logs in, finds the folder).
    virtual Result<> open() = 0;
    // The archive under a temporary name, checked there (size, and the CRC-32 read back from a
    // folder; the server's own size on FTP), then renamed to `name`, replacing an earlier copy.
    virtual Result<> put(const QString& archive, const QString& name) = 0;
    // The names of the plain files there: no folder, no link.
    virtual Result<QStringList> plainFiles() = 0;
    virtual Result<> remove(const QString& name) = 0;
};

// The destination `[offsite] target` names; a failure when it names none that can be used.
// Transfers keep the integration FTP server's limits.
Result<std::unique_ptr<OffsiteDestination>> offsiteDestination(const InstallSettings& install, const Paths& paths);

std::unique_ptr<OffsiteDestination> ftpDestination(const InstallSettings& install, const QString& host, quint16 port,
                                                   const QString& folder);
std::unique_ptr<OffsiteDestination> folderDestination(const QString& folder);
