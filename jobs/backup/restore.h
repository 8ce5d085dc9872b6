#pragma once

#include "config/result.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>

class Connection;
class JobContext;

// Rows of a company's main tables, by table: the stock and account cards and their movements.
using TableCounts = std::map<QString, qint64>;

// The counts of the main tables the database has (a table it lacks is left out). Throws DbError
// when the database cannot be reached.
TableCounts countMainTables(const JobContext& c, const QString& database);
// "ayakit=12;cari=40", and back; a text that is no such list gives nothing.
QString formatCounts(const TableCounts& counts);
std::optional<TableCounts> parseCounts(const QString& text);

// Notes the counts in the file's `backups` row (NULL for none). A plain statement: a system
// database without the column simply keeps no note.
void noteCounts(const JobContext& c, const QString& backupPath, const QString& counts);

// Whether a database of that name exists on the server; a Failure when the server cannot say.
Result<bool> databaseExists(Connection& server, const QString& database);

// Restores the backup file `bak` into the new database `database`, which must not exist. The
// server reads the file, so it is a path valid on the server machine. A database the restore made
// and could not fill is dropped again. The failure says why.
Result<> restoreInto(const JobContext& c, const QString& bak, const QString& database);

// Drops the database; the failure says why not.
Result<> dropDatabase(const JobContext& c, const QString& database);

// The file `path` ready for the server: a .bak as it is, a .zip unpacked whole (its CRC checked)
// into a temporary .bak beside it, removed with the source. The archive's one file may have any
// name: a technician may have renamed the archive.
struct RestoreSource {
    QString bak;
    QString temporary;
    RestoreSource() = default;
    RestoreSource(RestoreSource&& o) noexcept : bak(std::move(o.bak)), temporary(std::exchange(o.temporary, {})) {}
    RestoreSource& operator=(RestoreSource&&) = delete;
    ~RestoreSource();
};
Result<RestoreSource> restoreSource(const QString& path);

// `ruradiz --restore FILE DATABASE`: a .bak or its .zip into a database that does not exist yet;
// each refusal and the outcome as a line. False when nothing was restored.
bool restoreCommand(JobContext& c, const QString& file, const QString& database);
