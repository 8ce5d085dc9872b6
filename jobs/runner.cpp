#include "jobs/runner.h"

#include "jobs/assistant.h"
#include "jobs/jobtable.h"
#include "jobs/run.h"
#include "jobs/systemtables.h"
#include "vcxler/failure.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

struct Runner::Lane {
    QThread thread;
    QObject* worker = new QObject;
    std::unique_ptr<Assistant> state; // made, used and released on `thread`
};

Runner::Runner(Assistant& resident, Prompter& prompter, QObject* parent)
    : QObject(parent), resident(resident), prompter(prompter) {}

Runner::~Runner() {
    finish();
}

Runner::Lane& Runner::lane(const QString& resource) {
    std::unique_ptr<Lane>& l = lanes[resource];
    if (!l) {
        l = std::make_unique<Lane>();
        l->thread.setObjectName(QStringLiteral("ruradiz-") + resource);
        l->worker->moveToThread(&l->thread);
        l->thread.start();
    }
    return *l;
}

void Runner::post(const QString& resource, std::function<void(Assistant&)> work, std::function<void()> afterwards) {
    Lane& l = lane(resource);
    ++outstanding;
    QMetaObject::invokeMethod(
        l.worker,
        [this, &l, work = std::move(work), afterwards = std::move(afterwards)] {
            if (!l.state) {
                l.state = std::make_unique<Assistant>(resident, prompter);
                // Work a job starts from here (the copy off the machine after a backup) goes to
                // its own lane, through the runner's thread.
                l.state->runWork = [this](const QString& name, const QString& resource,
                                          std::function<void(Assistant&)> next) {
                    QMetaObject::invokeMethod(
                        this, [this, name, resource, next = std::move(next)] { startOnce(name, resource, next); },
                        Qt::QueuedConnection);
                    return true;
                };
            }
            // Nothing may leave a worker's thread; what the work did not catch is its error line.
            frameWork(*l.state, work);
            QMetaObject::invokeMethod(this, [this, afterwards] {
                --outstanding;
                afterwards();
            });
        },
        Qt::QueuedConnection);
}

bool Runner::startOnce(const QString& name, const QString& resource, std::function<void(Assistant&)> work) {
    if (finishing || waitingOrRunning.contains(name)) return false;
    waitingOrRunning.insert(name);
    post(resource.isEmpty() ? name : resource, std::move(work), [this, name] { waitingOrRunning.remove(name); });
    return true;
}

void Runner::hand(const Job& job, ActivityLog::Tap tap, std::function<void(bool)> done) {
    if (finishing) {
        done(false);
        return;
    }
    auto ran = std::make_shared<bool>(false);
    const Job* j = &job;
    post(
        job.resource.isEmpty() ? job.name : job.resource,
        [j, tap = std::move(tap), ran](Assistant& a) mutable {
            const ActivityLog::ThreadTap sendBack(std::move(tap));
            *ran = runJob(a, *j, Trigger::HandOver) == JobOutcome::Ran;
        },
        [done = std::move(done), ran] { done(*ran); });
}

void Runner::finish() {
    finishing = true;
    // The work still waiting or running ends first; its prompts and timer calls are served here.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (outstanding == 0) loop.quit();
    });
    if (outstanding > 0) {
        poll.start(20);
        loop.exec();
    }
    for (auto& [resource, l] : lanes) {
        // The state's connections belong to its thread and are closed there.
        QMetaObject::invokeMethod(
            l->worker, [&l = *l] { l.state.reset(); }, Qt::BlockingQueuedConnection);
        l->thread.quit();
        l->thread.wait();
        delete l->worker;
    }
    lanes.clear();
}
