#pragma once

#include <QString>

// yedeksaati while no backup has ended in the current minute. Not a minute of the day, so a
// backup set for 00:00 still runs.
inline const QString backupIdle = QStringLiteral("--:--");

// What the backup keeps between the scheduler's ticks.
struct BackupState {
    // The minute the last backup ended in; a backup runs once in its minute.
    QString yedeksaati = backupIdle;
};
