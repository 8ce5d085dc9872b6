#pragma once

#include "jobs/history/logfile.h"

#include "jobs/activitylog.h"
#include "jobs/trigger.h"
#include "platform/clock.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <vector>

class JobContext;
class Paths;

// How one run of a job ended, as the history records it.
struct JobEnd {
    QString job;
    int status = 0;     // 0 ran, 3 ended with an error
    QString firstError; // the first error line of the run, empty when it ran well
    QDateTime when;
    bool timed = false; // started by a timer or a schedule, not by --run
    bool quiet = false; // a timer's run that went well without a line: written only after a failure
    Trigger trigger = Trigger::Schedule;
    std::vector<Activity> entries; // the entries the run made on its own thread, in order
};

// The activity list's history on disk: every line the assistant appends, and the end of every
// job, go into the day's file, each written to the disk before the next. Lives beside the activity
// list (as its child), so that every state sharing the list, a worker's too, finds it; an
// assistant without one (a test) keeps no history.
class History : public QObject {
    Q_OBJECT
public:
    // Prunes files older than [log] keep_days and, with `restore`, puts today's earlier lines back
    // into the activity list (they are not written again). Then follows every new line.
    static History* attach(JobContext& c, bool restore);
    static History* of(const JobContext& c);

    const QString& folder() const { return dir; }
    // Writes the job's end and tells the listeners.
    void record(const JobEnd& end);
    // Removes the day files older than `keepDays` days before `today`; other names stay.
    static void prune(const QString& folder, const QDate& today, int keepDays);

Q_SIGNALS:
    // A job's run ended: emitted on the thread that ran it, once per run of every trigger, after
    // its end was written. Receivers on another thread get it queued.
    void jobEnded(const JobEnd& end);
    // The day's file could not be written (false, with the line that said so in the list) or can
    // be again (true). Only on a change.
    void writable(bool ok, const QString& line);

private:
    History(const JobContext& c);
    void entryAdded(const Activity& entry);
    void write(const LogEntry& e);

    ActivityLog& log;
    Clock& clock;
    QString dir;
    bool restoring = false;
    QMutex mutex;                   // lines and ends come from the jobs' threads
    QHash<QString, int> lastStatus; // of the runs written, by job
    bool failing = false;           // the last write failed and said so; said once until one succeeds
};

Q_DECLARE_METATYPE(JobEnd)

// The folder of the daily files under the root.
QString historyFolder(const Paths& paths);
