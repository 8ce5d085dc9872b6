#pragma once

#include "config/result.h"

#include <QString>

class JobContext;
class LocalSet;

// What a company's backup will need in its folder, and what the folder's volume has free.
struct BackupRoom {
    qint64 needed = 0;
    qint64 free = 0;
    bool fits() const { return needed <= free; }
};

// The backup file takes about the database's size as the server reports it, and its archive that
// size times the share the last archive took of its backup (the whole size when there is none):
// both stand side by side until the archive is written. The failure says why the figures are
// not known (the server does not tell the size, the volume cannot be asked).
Result<BackupRoom> backupRoom(const JobContext& c, const QString& database, const QString& dir,
                              const QString& lastArchive);

// The newest archive of `database` still there, by the `backups` rows as `backups` holds them;
// empty when there is none.
QString lastArchive(const LocalSet& backups, const QString& database);

// Bytes as gigabytes with one decimal and a decimal comma: rounded up for what is needed, down
// for what is free, so a refusal never looks like a mistake ("gereken ~0,2 GB, boş 0,1 GB").
QString gigabytes(qint64 bytes, bool roundUp);

// "<database> yedeği için yer yok: gereken ~N GB, boş M GB."
QString noRoomText(const QString& database, const BackupRoom& room);
// The part of a line from noRoomText on ("ABC_2026 yedeği için yer yok: ..."); empty for another line.
QString noRoomPart(const QString& line);
