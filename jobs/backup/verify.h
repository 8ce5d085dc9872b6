#pragma once

#include "config/result.h"

#include <QString>

#include <optional>

class Connection;
class JobContext;

// Reads the backup's archive back whole (its CRC checked, its bytes compared with the backup file
// beside it), then has the server check the backup file by its own means, as the dialect of
// `server` names them. The failure says why the backup does not hold.
Result<> verifyArchivedBackup(Connection& server, const QString& backupPath, const QString& archivePath);

// The same for a company's backup at `backupPath`, archived beside it, on a statement connection of
// its own to the system database.
Result<> verifyArchivedBackup(const JobContext& c, const QString& backupPath);

// Notes in `backups` whether the file was verified (1), failed (0) or was not checked (NULL). A
// plain statement: a system database without the column simply keeps no note.
void noteVerified(const JobContext& c, const QString& backupPath, std::optional<bool> verified);
