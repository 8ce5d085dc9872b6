#pragma once

#include <QDate>
#include <QString>
#include <vector>

class JobContext;
class LocalSet;

// One backup the program made, as its `backups` row and the folder show it.
struct MadeBackup {
    QString path; // the .bak, as the row names it
    QDate day;    // the day in its name
    bool verified = false;
};

// The backups of `database` that the program made in `folder` (glued to the names as stored),
// newest first: rows of `backups` for that database whose file name has the backup-name form of
// that database and day, in that folder. A row naming anything else is no backup of the program's.
std::vector<MadeBackup> madeBackups(const LocalSet& backups, const QString& folder, const QString& database);

// Removes the backups of `database` from keep_days days ago and before (the .bak and its .zip),
// keeping its keep_min newest verified ones whatever their age. Only plain files are removed: a
// link or a folder under such a name stays. The rows stay as history. A line for each company
// that lost files, and one for each file that could not be removed; false when one could not.
bool retireBackups(JobContext& c, const LocalSet& backups, const QString& folder, const QString& database);
