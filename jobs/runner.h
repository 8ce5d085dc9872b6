#pragma once

#include "jobs/activitylog.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class Assistant;
class Prompter;
struct Job;

// The worker threads of the resident program. Each resource (Job::resource) has one thread that
// runs its work in the order it came, on a state of its own (Assistant(resident, prompter)) with
// its own connections; different resources run side by side. It owns threads and queues only:
// every piece of work runs in frameWork, a job's run in runFramed (jobs/run.h). The runner itself
// lives on the resident program's thread, where it is started and asked. No worker ever waits on
// that thread: what a worker tells it is queued, so the resident thread may wait on the workers.
class Runner : public QObject {
    Q_OBJECT
public:
    // `prompter` is called from the worker threads and must carry the prompts to the window.
    Runner(Assistant& resident, Prompter& prompter, QObject* parent = nullptr);
    ~Runner() override;

    // A timer's start: `work` runs on the resource's thread unless `name` is waiting or running
    // there already (a timer never starts its handler inside itself). False when skipped.
    bool startOnce(const QString& name, const QString& resource, std::function<void(Assistant&)> work);

    // A job handed over by --run: it waits for what runs on its resource, then runs once, and
    // answers its boxes as a --run alone does (their default answer, told to the caller).
    struct Handed {
        ActivityLog::Tap lines;                   // its activity lines, on the worker thread
        std::function<void(const QString&)> said; // its boxes and notices as "title: text", on the worker thread
        std::function<void(bool ran)> done;       // on the runner's thread
        std::function<void()> notRun;             // the program quit before its turn, on the runner's thread
    };
    void hand(const Job& job, Handed h);
    void hand(const Job& job, ActivityLog::Tap tap, std::function<void(bool ran)> done);

    bool busy(const QString& name) const { return waitingOrRunning.contains(name); }
    // Whether any work waits or runs.
    bool working() const { return outstanding > 0; }
    // What runs on `resource`'s thread now (a timer's or a job's name), empty when it is idle.
    QString runningOn(const QString& resource) const;

    // Takes no more work, waits for the running and waiting work while this thread's events go on
    // (a job's prompts are answered here), then ends the threads.
    void finish();

    // The program's quit: takes no more work, drops what waits (its callers told it did not run),
    // asks what runs to stop at its next safe point and waits for it at most `bound`. Past it the
    // cut-off calls are made (a backup is stopped on the server) and what they end is waited for
    // at most `cutOffWait` more. Returns the names of the work still running then (the threads are
    // left to the process's end); empty when everything ended and the threads are gone.
    QStringList quit(std::chrono::milliseconds bound,
                     std::chrono::milliseconds cutOffWait = std::chrono::milliseconds(2000));

private:
    struct Item;
    struct Lane;
    Lane& lane(const QString& resource);
    void post(const QString& resource, Item item);
    void settle(const std::shared_ptr<Item>& item, bool started);
    bool waitOutstanding(QDeadlineTimer deadline);
    void endLanes(bool wait);

    Assistant& resident;
    Prompter& prompter;
    std::map<QString, std::shared_ptr<Lane>> lanes;
    QSet<QString> waitingOrRunning;
    int outstanding = 0;
    bool finishing = false;
    bool abandoned = false; // a quit left work running past its bound
};
