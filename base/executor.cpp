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
    // Joined by the first wait, so the thread's own end (its thread-local state) is over too.
    std::mutex joinLock;
    std::thread thread;
};

namespace {
std::atomic<bool> quitFlag{false};
std::atomic<bool> cutOffFlag{false};
// Never destroyed: a thread left running at the process's end may still reach them.
std::mutex& registryLock = *new std::mutex;
std::condition_variable& registryChanged = *new std::condition_variable;
std::list<std::shared_ptr<TaskState>>& live = *new std::list<std::shared_ptr<TaskState>>;

// Held while the calls are made, so a call's holder does not end under it.
std::mutex& quitCallsLock = *new std::mutex;
std::list<const Executor::QuitCall*>& quitCalls = *new std::list<const Executor::QuitCall*>;
quint64 callsStood = 0; // under quitCallsLock

quint64 callsStoodSoFar() {
    std::lock_guard g(quitCallsLock);
    return callsStood;
}

void join(TaskState& s) {
    std::lock_guard g(s.joinLock);
    if (s.thread.joinable() && s.thread.get_id() != std::this_thread::get_id()) s.thread.join();
}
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
        {
            std::unique_lock g(s->lock);
            s->ended.wait(g, [&] { return s->finished; });
        }
        join(*s);
    }
}

void Task::abandon() {
    if (!s) return;
    {
        std::lock_guard g(s->joinLock);
        if (s->thread.joinable()) s->thread.detach();
    }
    s.reset();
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
    join(*s);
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
    // A quit past its bound abandons the task: its thread is detached then, not waited for.
    std::thread thread([state, token, work = std::move(work)]() mutable {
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
            std::lock_guard g(registryLock);
            live.remove(state);
        }
        registryChanged.notify_all();
        {
            std::lock_guard g(state->lock);
            state->finished = true;
        }
        state->ended.notify_all();
    });
    {
        std::lock_guard g(state->joinLock);
        state->thread = std::move(thread);
    }
    Task t;
    t.s = std::move(state);
    return t;
}

Executor::QuitCall::QuitCall(std::function<void()> c, When w) : call(std::move(c)), when(w) {
    std::lock_guard g(quitCallsLock);
    order = ++callsStood;
    quitCalls.push_back(this);
}

Executor::QuitCall::~QuitCall() {
    std::lock_guard g(quitCallsLock);
    quitCalls.remove(this);
}

// On a thread of their own, left to run: a cancel that must reach a server no longer answering
// does not hold the quit past its bound.
// Only the calls that stood at the moment of the request: what starts after it (the quit's own
// clean-up, a read after a box the quit closed) sees quitting() and is not cancelled under way.
void Executor::makeCalls(const QString& name, QuitCall::When when, quint64 upTo) {
    start(name, [when, upTo](const StopToken&) {
        std::lock_guard g(quitCallsLock);
        for (const QuitCall* c : quitCalls)
            if (c->when == when && c->order <= upTo) c->call();
    }).abandon();
}

void Executor::quit() {
    // The flag first: a call stood up after the calls were made sees it.
    if (quitFlag.exchange(true)) return;
    makeCalls(QStringLiteral("quit calls"), QuitCall::When::Quit, callsStoodSoFar());
}

void Executor::cutOff() {
    if (cutOffFlag.exchange(true)) return;
    makeCalls(QStringLiteral("cut-off calls"), QuitCall::When::CutOff, callsStoodSoFar());
}

bool Executor::quitting() {
    return quitFlag.load();
}

void Executor::resetQuit() {
    quitFlag = false;
    cutOffFlag = false;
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
