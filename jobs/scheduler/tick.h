#pragma once

#include "jobs/assistant.h"

#include <QString>

// One event of Timer1: settings row, credentials, reachability, then the due schedules.
void schedulerTick(Assistant& a);

// The maintenance action; it does no work.
void duzenle(Assistant& a);

// "[ " + label + " - " + date + " ] " + message
QString tickErrorLine(const Assistant& a, const QString& message);
