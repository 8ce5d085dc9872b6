#pragma once

#include "jobs/activity.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

// The activity list, shared by the resident program and the jobs on every thread. Append only;
// entries keep the order in which they were made.
class ActivityLog : public QObject {
    Q_OBJECT
public:
    // An entry without a job takes the job of the innermost tap of its thread that names one.
    // An entry made by a receiver while its thread is adding one (the history's notice that it
    // could not write it) follows that entry, with its taps and receivers.
    void add(Activity entry);
    // An information line of the text alone.
    void add(const QString& line) { add(noteLine(Activity::Kind::Information, line)); }
    QStringList lines() const;
    std::vector<Activity> entries() const;
    qsizetype size() const;
    QString line(qsizetype i) const;

    // Entries made on this thread also go to `tap` while the ThreadTap lives: a job handed over by
    // --run sends them back to its caller, a job's run keeps its own for its end. Taps nest; each
    // one gets every entry made on its thread while it lives, whatever other threads append.
    using Tap = std::function<void(const Activity&)>;
    class ThreadTap {
    public:
        explicit ThreadTap(Tap tap, QString job = {});
        ~ThreadTap();
        ThreadTap(const ThreadTap&) = delete;
        ThreadTap& operator=(const ThreadTap&) = delete;

    private:
        friend class ActivityLog;
        Tap tap;
        QString job;
        ThreadTap* outer;
    };

Q_SIGNALS:
    // Emitted on the thread that made the entry, under the list's lock so receivers in other
    // threads get them in order.
    void entryAdded(const Activity& entry);
    void lineAdded(const QString& line);

private:
    void append(const Activity& entry);

    // Recursive: a receiver on the emitting thread reads the list inside the signal.
    mutable QRecursiveMutex mutex;
    std::vector<Activity> activity;
    QStringList shown; // activity as lines
};
