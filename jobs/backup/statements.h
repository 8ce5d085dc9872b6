#pragma once

#include <QString>
#include <optional>

// The texts the backup sends to tervansys; `?` marks a bound value.

// The server's backup procedure: the backup file's path, then the database.
QString backupCall();
// Notes on the backups row of the bound file whether its backup was verified: 1, 0, or NULL
// when not checked.
QString verifiedNote(std::optional<bool> verified);
// Notes the bound main tables' row counts on the backups row of the bound file.
QString countsNote();
// The rows of one of the program's own tables.
QString rowCount(const QString& table);
