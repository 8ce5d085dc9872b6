#pragma once

#include "jobs/history/backupstate.h"
#include "jobs/history/history.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <map>
#include <optional>
#include <utility>

class JobContext;
struct SystemTables;

// The refusals for want of room ("ABC_2026 yedeği için yer yok: ...") of the last backup run that
// ended in `log`, oldest entries first.
QStringList noRoomOfLastBackup(const std::vector<LogEntry>& log);

// How things stand, for the tray: the last backup and its result, the jobs whose last run failed,
// the companies whose last good backup is too old, a history file that cannot be written. Knows
// no widget; ui/ draws it.
class Standing : public QObject {
    Q_OBJECT
public:
    // Starts from the recent history files and follows the history's job ends. `history` may be
    // null (nothing is followed then). `t` are the system tables of this thread, `running` the jobs
    // running on it (a job waiting in a box may hold rows of the tables).
    Standing(const JobContext& c, SystemTables& t, const QSet<QString>& running, History* history,
             QObject* parent = nullptr);

    // Takes the companies' backups from the company list and the `backups` table, re-read first
    // when `reread` (a failed re-read keeps what was known).
    void refresh(bool reread);
    // Feeds one job end, as the history reports it.
    void jobEnded(const JobEnd& end);
    // Feeds the history's word on its file.
    void historyWritable(bool ok, const QString& line);

    bool warning() const;
    QString toolTip() const;
    const QStringList& oldBackups() const { return tooOld; }
    const QStringList& roomRefusals() const { return noRoom; }
    // The companies whose copy off the machine is missing, too old or failed.
    const QStringList& offsiteAtRisk() const { return offsiteRisk; }

Q_SIGNALS:
    void changed();
    // A failed run of a timer or a schedule: at most one per job and hour.
    void balloon(const QString& title, const QString& text);

private:
    const JobContext& c;
    SystemTables& t;
    const QSet<QString>& running;
    std::optional<JobEnd> lastBackup;
    std::map<QString, JobEnd> failed;  // jobs whose last run failed, by name
    QHash<QString, QDateTime> shownAt; // the last balloon of each job
    QStringList tooOld;
    QStringList noRoom; // of the last backup run
    QString folder;     // of the history files
    QString unwritten;  // the line that said the history file cannot be written, while it cannot
    QStringList offsiteRisk;
    QDateTime lastOffsite; // the newest copy off the machine of any company
    QTimer ageCheck;
};
