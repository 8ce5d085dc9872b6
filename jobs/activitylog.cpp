#include "jobs/activitylog.h"

namespace {
// The innermost tap of this thread; each links to the one it was opened in. A plain pointer: it
// needs no destructor at the thread's end.
thread_local ActivityLog::ThreadTap* innermost = nullptr;
} // namespace

ActivityLog::ThreadTap::ThreadTap(Tap tap) : tap(std::move(tap)), outer(innermost) {
    innermost = this;
}

ActivityLog::ThreadTap::~ThreadTap() {
    innermost = outer;
}

void ActivityLog::add(const QString& line) {
    {
        QMutexLocker lock(&mutex);
        activity.append(line);
        Q_EMIT lineAdded(line);
    }
    for (ThreadTap* t = innermost; t; t = t->outer)
        t->tap(line);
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
