#pragma once

#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>

// A job's timer. The QTimer lives on the thread of the resident program; a job on a worker thread
// starts, stops and reads it through here. A change is queued to the timer's thread and never
// waited for (that thread may be waiting on the worker); a read gives what the calls made of it.
class JobTimer {
public:
    JobTimer();
    // The same timer, seen from a job's own state on another thread.
    explicit JobTimer(JobTimer& shared);
    JobTimer(const JobTimer&) = delete;
    JobTimer& operator=(const JobTimer&) = delete;

    void start();
    void start(int ms);
    void stop();
    void setInterval(int ms);
    int interval() const;
    bool isActive() const;
    void setObjectName(const QString& name);

    QTimer* qtimer() const { return timer; }

private:
    template <class F> void onTimerThread(F&& f) const;

    struct Seen {
        std::atomic<bool> active{false};
        std::atomic<int> interval{0};
    };
    std::unique_ptr<QTimer> own;
    QTimer* timer;
    std::shared_ptr<Seen> seen;
};
