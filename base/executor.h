#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The one way work leaves the thread that asks for it. Every task has a name (running() lists the
// tasks still under way by it), a cancel of its own and the program's quit: a task
// looks at its token at its safe points (between blocks, between reads) and ends early there.
// Kept below every layer, so the data layer's reads and the platform's deflate start theirs here too.

struct TaskState;

class StopToken {
public:
    // The task was cancelled, or the program is quitting.
    bool stopRequested() const;

private:
    friend class Executor;
    std::shared_ptr<TaskState> s;
};

// A running task. Waited for when it goes, so that what it reads of its starter stays in place.
class Task {
public:
    Task() = default;
    Task(Task&& o) noexcept = default;
    Task& operator=(Task&& o) noexcept;
    ~Task();

    bool valid() const { return s != nullptr; }
    void cancel();
    // Until its end; what the work threw comes out here.
    void wait();
    bool done() const;
    // Lets the task run on without waiting for it, here or later (a quit past its bound).
    void abandon();

private:
    friend class Executor;
    std::shared_ptr<TaskState> s;
};

// A task with a value, taken once as from a future.
template <class T> class Future {
public:
    Future() = default;
    bool valid() const { return task.valid() && value != nullptr; }
    void cancel() { task.cancel(); }
    T get() {
        task.wait();
        T v = std::move(**value);
        value.reset();
        task = Task();
        return v;
    }

private:
    friend class Executor;
    std::shared_ptr<std::optional<T>> value;
    Task task;
};

class Executor {
public:
    // Made when the program quits while it stands, on a thread of the quit's own: a call that ends
    // a blocking wait no token reaches (a statement's cancel). Its end waits for the call under
    // way, so what the call touches may go right after. Stand it up before looking at quitting().
    class QuitCall {
    public:
        enum class When {
            Quit,   // at the quit's start
            CutOff, // only once the quit's bound has run out: work worth finishing is waited for first
        };
        explicit QuitCall(std::function<void()> call, When when = When::Quit);
        ~QuitCall();
        QuitCall(const QuitCall&) = delete;
        QuitCall& operator=(const QuitCall&) = delete;

    private:
        friend class Executor;
        std::function<void()> call;
        When when;
        quint64 order = 0; // when it was stood up, against the moment of the quit
    };

    static Task start(const QString& name, std::function<void(const StopToken&)> work);

    template <class F> static auto run(const QString& name, F work) -> Future<decltype(work(StopToken()))> {
        using T = decltype(work(StopToken()));
        Future<T> f;
        f.value = std::make_shared<std::optional<T>>();
        f.task = start(name, [value = f.value, work = std::move(work)](const StopToken& stop) mutable {
            value->emplace(work(stop));
        });
        return f;
    }

    // The program quits: every token says stop, tasks started later are told at once.
    static void quit();
    static bool quitting();
    // The quit's bound has run out: the cut-off calls are made, once, on a thread of their own as the
    // quit's are. Nothing here waits for them.
    static void cutOff();
    // The names of the tasks not yet ended.
    static QStringList running();
    // Until no task runs or `bound` has passed; true when none runs.
    static bool waitIdle(std::chrono::milliseconds bound);
    // For a test that quits more than once in one process.
    static void resetQuit();

private:
    static void makeCalls(const QString& name, QuitCall::When when, quint64 upTo);
};
