#include "jobs/activitylog.h"

namespace {
thread_local ActivityLog::Tap* threadTap = nullptr;
}

void ActivityLog::setThreadTap(Tap* tap) {
    threadTap = tap;
}

void ActivityLog::add(const QString& line) {
    {
        QMutexLocker lock(&mutex);
        activity.append(line);
        Q_EMIT lineAdded(line);
    }
    if (threadTap) (*threadTap)(line);
}

QStringList ActivityLog::lines() const {
    QMutexLocker lock(&mutex);
    return activity;
}

qsizetype ActivityLog::size() const {
    QMutexLocker lock(&mutex);
    return activity.size();
}

QString ActivityLog::line(qsizetype i) const {
    QMutexLocker lock(&mutex);
    return activity.value(i);
}
