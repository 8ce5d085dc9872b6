#include "jobs/runner.h"

#include "base/executor.h"
#include "jobs/assistant.h"
#include "jobs/jobtable.h"
#include "jobs/run.h"
#include "jobs/systemtables.h"
#include "vcxler/failure.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {
// A worker's prompts: to the window, or, while a job handed over by --run runs on this thread,
// to its caller as a --run alone shows them (their default answer taken).
class LanePrompter : public Prompter {
public:
    explicit LanePrompter(Prompter& window) : window(window) {}
    static thread_local Prompter* caller;

    Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override {
        if (caller) return caller->message(text, title, icon, buttons, defaultAnswer);
        return window.message(text, title, icon, buttons, defaultAnswer);
    }
    void notice(const QString& text, double seconds) override {
        if (caller)
            caller->notice(text, seconds);
        else
            window.notice(text, seconds);
    }
    void endNotice() override {
        if (caller)
            caller->endNotice();
        else
            window.endNotice();
    }

private:
    Prompter& window;
};
thread_local Prompter* LanePrompter::caller = nullptr;

class CallerPrompter : public Prompter {
public:
    explicit CallerPrompter(std::function<void(const QString&)> said) : said(std::move(said)) {}
    Answer message(const QString& text, const QString& title, Icon, Buttons, Answer defaultAnswer) override {
        if (said) said(title + QStringLiteral(": ") + text);
        return defaultAnswer;
    }
    void notice(const QString& text, double) override {
        if (said) said(QStringLiteral("notice: ") + text);
    }

private:
    std::function<void(const QString&)> said;
};
} // namespace

struct Runner::Item {
    QString name;
    std::function<void(Assistant&)> work;
    std::function<void(bool started)> afterwards; // on the runner's thread
};

struct Runner::Lane {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Item>> queue;
    QString current;
    bool ending = false;
    Task task;
};

Runner::Runner(Assistant& resident, Prompter& prompter, QObject* parent)
    : QObject(parent), resident(resident), prompter(prompter) {}

Runner::~Runner() {
    finish();
}

Runner::Lane& Runner::lane(const QString& resource) {
    std::shared_ptr<Lane>& l = lanes[resource];
    if (!l) {
        l = std::make_shared<Lane>();
        auto worker = [this, l, lanePrompter = std::make_shared<LanePrompter>(prompter)](const StopToken&) {
            std::unique_ptr<Assistant> state; // made, used and released on this thread
            for (;;) {
                std::shared_ptr<Item> item;
                {
                    std::unique_lock g(l->lock);
                    l->wake.wait(g, [&] { return l->ending || !l->queue.empty(); });
                    if (l->queue.empty()) break;
                    item = std::move(l->queue.front());
                    l->queue.pop_front();
                    l->current = item->name;
                }
                if (!state) {
                    state = std::make_unique<Assistant>(resident, *lanePrompter);
                    // Work a job starts from here (the copy off the machine after a backup) goes to
                    // its own lane, through the runner's thread.
                    state->runWork = [this](const QString& name, const QString& resource,
                                            std::function<void(Assistant&)> next) {
                        QMetaObject::invokeMethod(
                            this, [this, name, resource, next = std::move(next)] { startOnce(name, resource, next); },
                            Qt::QueuedConnection);
                        return true;
                    };
                }
                Assistant& a = *state;
                // Nothing may leave a worker's thread; what the work did not catch is its error line.
                frameWork(a, item->work);
                // A schedule whose minute passed meanwhile says what held it.
                if (item->name != QStringLiteral("Timer1")) a.scheduler.heldBy = item->name;
                {
                    std::lock_guard g(l->lock);
                    l->current.clear();
                }
                QMetaObject::invokeMethod(
                    this, [this, item] { settle(item, true); }, Qt::QueuedConnection);
            }
            state.reset();
        };
        l->task = Executor::start(QStringLiteral("worker ") + resource, std::move(worker));
    }
    return *l;
}

void Runner::settle(const std::shared_ptr<Item>& item, bool started) {
    if (abandoned) return;
    --outstanding;
    if (item->afterwards) item->afterwards(started);
}

void Runner::post(const QString& resource, Item item) {
    Lane& l = lane(resource);
    ++outstanding;
    {
        std::lock_guard g(l.lock);
        l.queue.push_back(std::make_shared<Item>(std::move(item)));
    }
    l.wake.notify_one();
}

QString Runner::runningOn(const QString& resource) const {
    const auto it = lanes.find(resource);
    if (it == lanes.end()) return QString();
    std::lock_guard g(it->second->lock);
    return it->second->current;
}

bool Runner::startOnce(const QString& name, const QString& resource, std::function<void(Assistant&)> work) {
    if (finishing || waitingOrRunning.contains(name)) return false;
    waitingOrRunning.insert(name);
    post(resource.isEmpty() ? name : resource,
         {name, std::move(work), [this, name](bool) { waitingOrRunning.remove(name); }});
    return true;
}

void Runner::hand(const Job& job, Handed h) {
    if (finishing) {
        if (h.notRun) h.notRun();
        return;
    }
    auto ran = std::make_shared<bool>(false);
    const Job* j = &job;
    post(job.resource.isEmpty() ? job.name : job.resource,
         {job.name,
          [j, lines = std::move(h.lines), said = std::move(h.said), ran](Assistant& a) mutable {
              const ActivityLog::ThreadTap sendBack(std::move(lines));
              CallerPrompter caller(std::move(said));
              LanePrompter::caller = &caller;
              const auto back = qScopeGuard([] { LanePrompter::caller = nullptr; });
              *ran = runJob(a, *j, Trigger::HandOver) == JobOutcome::Ran;
          },
          [done = std::move(h.done), notRun = std::move(h.notRun), ran](bool started) {
              if (started) {
                  if (done) done(*ran);
              } else if (notRun) {
                  notRun();
              } else if (done) {
                  done(false);
              }
          }});
}

void Runner::hand(const Job& job, ActivityLog::Tap tap, std::function<void(bool)> done) {
    hand(job, Handed{.lines = std::move(tap), .done = std::move(done)});
}

bool Runner::waitOutstanding(QDeadlineTimer deadline) {
    // This thread's events go on meanwhile (the workers' prompts and lines reach the window), but
    // no event loop is entered: a second quit request, which leaves every loop, cannot end the wait.
    QTimer poll;
    poll.start(20);
    while (outstanding > 0) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Runner::endLanes(bool wait) {
    for (auto& [resource, l] : lanes) {
        {
            std::lock_guard g(l->lock);
            l->ending = true;
        }
        l->wake.notify_all();
    }
    for (auto& [resource, l] : lanes) {
        // The state's connections belong to its thread and are closed there.
        if (wait)
            l->task.wait();
        else
            l->task.abandon();
    }
    lanes.clear();
}

void Runner::finish() {
    finishing = true;
    if (abandoned) return;
    waitOutstanding(QDeadlineTimer(QDeadlineTimer::Forever));
    endLanes(true);
}

QStringList Runner::quit(std::chrono::milliseconds bound, std::chrono::milliseconds cutOffWait) {
    finishing = true;
    if (abandoned) return {};
    const QDeadlineTimer deadline(bound);
    // What waits is not started.
    std::vector<std::shared_ptr<Item>> dropped;
    for (auto& [resource, l] : lanes) {
        std::lock_guard g(l->lock);
        for (auto& item : l->queue)
            dropped.push_back(std::move(item));
        l->queue.clear();
    }
    for (const auto& item : dropped)
        settle(item, false);
    // What runs is told to stop at its next safe point.
    Executor::quit();
    if (waitOutstanding(deadline)) {
        endLanes(true);
        return {};
    }
    // What was worth finishing ran out of time: it is stopped where it waits (on the server), and
    // a job whose statement returns then ends itself and tells how.
    Executor::cutOff();
    if (waitOutstanding(QDeadlineTimer(cutOffWait))) {
        endLanes(true);
        return {};
    }
    QStringList still;
    for (auto& [resource, l] : lanes) {
        std::lock_guard g(l->lock);
        if (!l->current.isEmpty()) still << l->current;
    }
    abandoned = true;
    endLanes(false);
    return still;
}
