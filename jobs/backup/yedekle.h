#pragma once

#include <QDate>
#include <QString>

class Assistant;

// The backup run: every company marked for backup through the server's procedure, archived and
// listed. Errors that end the run are thrown as DbError for the scheduler tick to report.
// False when a company failed.
bool yedekle(Assistant& a);

// folder + database + "_" + year + "_" + month + "_" + day + ".bak", the folder glued as stored.
QString backupFilePath(const QString& folder, const QString& database, const QDate& day);

// Why a company database name cannot become part of a path (a separator, a drive, "..", a control
// character), empty when it can.
QString unsafeDatabaseName(const QString& database);

// Why the files of `folder` (glued to the file names as stored) cannot be written: the folder they
// land in must be absolute, existing and writable by the program. Empty when they can.
QString unusableBackupFolder(const QString& folder);
