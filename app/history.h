#pragma once

#include "jobs/history/status.h"

class Assistant;
class QTextStream;
struct CommandLine;

// --history [DAYS]: per marked company its last backup, and each job's last run within DAYS days
// of the history files. 0, or 3 when a marked company's last good backup is older than
// [backup] warn_after_days (or it has none); 1 when start-up refused.
int showHistory(const CommandLine& cmd, int argc, char** argv);

// The report on an assistant whose system tables are open.
int writeHistory(Assistant& a, int days, QTextStream& out);
int writeHistory(const StationStatus& s, QTextStream& out);
// How the station stands by the assistant's tables and the last `days` days of history.
StationStatus currentStatus(Assistant& a, int days);
