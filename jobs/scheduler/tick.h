#pragma once

#include <QString>

class Assistant;

// yedeksaati while no backup has ended in the current minute. Not a minute of the day, so a
// backup set for 00:00 still runs.
inline const QString backupIdle = QStringLiteral("--:--");

// One event of Timer1: settings row, credentials, reachability, then the due schedules.
void schedulerTick(Assistant& a);

// The maintenance action; it does no work.
void duzenle(Assistant& a);

// "[ " + label + " - " + date + " ] " + message
QString tickErrorLine(const Assistant& a, const QString& message);
