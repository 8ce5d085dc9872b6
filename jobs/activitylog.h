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

    // Lines made on this thread also go to `tap` while the returned guard lives (a job handed over
    // by --run sends them back to its caller).
    using Tap = std::function<void(const QString&)>;
    static void setThreadTap(Tap* tap);

Q_SIGNALS:
    // Emitted on the thread that made the line, under the list's lock so receivers in other
    // threads get them in order.
    void lineAdded(const QString& line);

private:
    // Recursive: a receiver on the emitting thread reads the list inside the signal.
    mutable QRecursiveMutex mutex;
    QStringList activity;
};
