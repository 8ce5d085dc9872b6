#pragma once

#include <QString>

class JobContext;
struct SystemTables;

// A run under way keeps a durable mark under the installation folder, so that a run cut off (a
// kill, a lost display, a quit past its bound) is known at the next start. The frame keeps one for
// every run but a timer's event, which passes every second: a timer job keeps its own once its
// pass has work (an archive to send). A mark of a job this process already keeps is the same one.
class RunMark {
public:
    RunMark(const JobContext& c, const QString& job);
    ~RunMark();
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    const JobContext& c;
    QString key;
    bool own = false;
};

// The runs cut off, recorded as interrupted (an error line and a job end in the history), their
// online flags set back and this program's temporary files removed from the backup folder. Those of
// processes that no longer run; with `ownToo` this process's too (its jobs are being cut off).
void recoverInterruptedRuns(JobContext& c, SystemTables& t, bool ownToo = false);
