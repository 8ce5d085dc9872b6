#include "base/executor.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

struct TaskState {
    QString name;
    std::atomic<bool> cancelled{false};
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr thrown;
};

namespace {
std::atomic<bool> quitFlag{false};
std::mutex registryLock;
std::condition_variable registryChanged;
std::list<std::shared_ptr<TaskState>> live;
} // namespace

bool StopToken::stopRequested() const {
    return quitFlag.load() || (s && s->cancelled.load());
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (s) wait();
        s = std::move(o.s);
    }
    return *this;
}

Task::~Task() {
    if (s) {
        std::unique_lock g(s->lock);
        s->ended.wait(g, [&] { return s->finished; });
    }
}

void Task::cancel() {
    if (s) s->cancelled = true;
}

bool Task::done() const {
    if (!s) return true;
    std::lock_guard g(s->lock);
    return s->finished;
}

void Task::wait() {
    if (!s) return;
    std::exception_ptr thrown;
    {
        std::unique_lock g(s->lock);
        s->ended.wait(g, [&] { return s->finished; });
        thrown = std::exchange(s->thrown, nullptr);
    }
    if (thrown) std::rethrow_exception(thrown);
}

Task Executor::start(const QString& name, std::function<void(const StopToken&)> work) {
    auto state = std::make_shared<TaskState>();
    state->name = name;
    {
        std::lock_guard g(registryLock);
        live.push_back(state);
    }
    StopToken token;
    token.s = state;
    // Nobody joins the thread: the task's state tells its end, and a quit past its bound need not
    // wait for a thread stuck in a server's call.
    std::thread([state, token, work = std::move(work)]() mutable {
        {
            // What the work holds goes before its end is told.
            const auto held = std::move(work);
            try {
                held(token);
            } catch (...) {
                state->thrown = std::current_exception();
            }
        }
        {
            std::lock_guard g(state->lock);
            state->finished = true;
        }
        state->ended.notify_all();
        {
            std::lock_guard g(registryLock);
            live.remove(state);
        }
        registryChanged.notify_all();
    }).detach();
    Task t;
    t.s = std::move(state);
    return t;
}

void Executor::quit() {
    quitFlag = true;
}

bool Executor::quitting() {
    return quitFlag.load();
}

void Executor::resetQuit() {
    quitFlag = false;
}

QStringList Executor::running() {
    std::lock_guard g(registryLock);
    QStringList names;
    for (const auto& s : live)
        names << s->name;
    return names;
}

bool Executor::waitIdle(std::chrono::milliseconds bound) {
    std::unique_lock g(registryLock);
    return registryChanged.wait_for(g, bound, [] { return live.empty(); });
}
