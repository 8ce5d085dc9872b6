#pragma once

#include "jobs/backup/backuptables.h"
#include "jobs/outcome.h"

#include <QDate>
#include <QString>

class JobContext;
struct BackupState;

// The backup run: every company marked for backup through the server's procedure, archived and
// listed. It names itself in the tick's error lines (`tipp`, the scheduler's label); its table
// entry asks the frame to hold the scheduler tick while it runs.
// FailedAndReported when a company failed; a Failure (Then::EndRun) when an error ended the run
// (the system tables are not open or cannot be read, the connection does not open), for the
// frame to write.
Outcome yedekle(JobContext& c, BackupTables t, BackupState& b, QString& tipp);

// folder + database + "_" + year + "_" + month + "_" + day + ".bak", the folder glued as stored.
QString backupFilePath(const QString& folder, const QString& database, const QDate& day);

// Whether a company database name can become part of a path; the failure says why not (a
// separator, a drive, "..", a control character).
Result<> usableDatabaseName(const QString& database);

// Whether the files of `folder` (glued to the file names as stored) can be written: the folder they
// land in must be absolute, existing and writable by the program. The failure says why not.
Result<> usableBackupFolder(const QString& folder);
