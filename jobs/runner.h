#pragma once

#include "jobs/activitylog.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <map>
#include <memory>

class Assistant;
class Prompter;
struct Job;

// The worker threads of the resident program. Each resource (Job::resource) has one thread that
// runs its work in the order it came, on a state of its own (Assistant(resident, prompter)) with
// its own connections; different resources run side by side. It owns threads and queues only:
// every piece of work runs in frameWork, a job's run in runFramed (jobs/run.h). The runner itself lives on the
// resident program's thread, where it is started and asked.
class Runner : public QObject {
    Q_OBJECT
public:
    // `prompter` is called from the worker threads and must carry the prompts to the window.
    Runner(Assistant& resident, Prompter& prompter, QObject* parent = nullptr);
    ~Runner() override;

    // A timer's start: `work` runs on the resource's thread unless `name` is waiting or running
    // there already (a timer never starts its handler inside itself). False when skipped.
    bool startOnce(const QString& name, const QString& resource, std::function<void(Assistant&)> work);

    // A job handed over by --run: it waits for what runs on its resource, then runs once. Its
    // lines go to `tap` (on the worker thread); `done` gets the result on the runner's thread.
    void hand(const Job& job, ActivityLog::Tap tap, std::function<void(bool ran)> done);

    bool busy(const QString& name) const { return waitingOrRunning.contains(name); }

    // Takes no more work, waits for the running and waiting work while this thread's events go on
    // (a job's prompts are answered here), then ends the threads.
    void finish();

private:
    struct Lane;
    Lane& lane(const QString& resource);
    void post(const QString& resource, std::function<void(Assistant&)> work, std::function<void()> afterwards);

    Assistant& resident;
    Prompter& prompter;
    std::map<QString, std::unique_ptr<Lane>> lanes;
    QSet<QString> waitingOrRunning;
    int outstanding = 0;
    bool finishing = false;
};
