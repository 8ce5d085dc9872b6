#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <functional>

// The activity list, shared by the resident program and the jobs on every thread. Append only;
// lines keep the order in which they were made.
class ActivityLog : public QObject {
    Q_OBJECT
public:
    void add(const QString& line);
    QStringList lines() const;
    qsizetype size() const;
    QString line(qsizetype i) const;

    // Lines made on this thread also go to `tap` while the ThreadTap lives: a job handed over by
    // --run sends them back to its caller, a job's run keeps its own for its end. Taps nest; each
    // one gets every line made on its thread while it lives, whatever other threads append.
    using Tap = std::function<void(const QString&)>;
    class ThreadTap {
    public:
        explicit ThreadTap(Tap tap);
        ~ThreadTap();
        ThreadTap(const ThreadTap&) = delete;
        ThreadTap& operator=(const ThreadTap&) = delete;

    private:
        friend class ActivityLog;
        Tap tap;
        ThreadTap* outer;
    };

Q_SIGNALS:
    // Emitted on the thread that made the line, under the list's lock so receivers in other
    // threads get them in order.
    void lineAdded(const QString& line);

private:
    // Recursive: a receiver on the emitting thread reads the list inside the signal.
    mutable QRecursiveMutex mutex;
    QStringList activity;
};
