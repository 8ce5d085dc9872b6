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
