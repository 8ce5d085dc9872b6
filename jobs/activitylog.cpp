#include "jobs/activitylog.h"

#include <QScopeGuard>
#include <deque>

namespace {
// The innermost tap of this thread; each links to the one it was opened in. A plain pointer: it
// needs no destructor at the thread's end.
thread_local ActivityLog::ThreadTap* innermost = nullptr;
// Entries made by a receiver while this thread adds one; null outside an add.
thread_local std::deque<Activity>* following = nullptr;
} // namespace

ActivityLog::ThreadTap::ThreadTap(Tap tap, QString job) : tap(std::move(tap)), job(std::move(job)), outer(innermost) {
    innermost = this;
}

ActivityLog::ThreadTap::~ThreadTap() {
    innermost = outer;
}

void ActivityLog::add(Activity entry) {
    if (entry.job.isEmpty())
        for (const ThreadTap* t = innermost; t; t = t->outer)
            if (!t->job.isEmpty()) {
                entry.job = t->job;
                break;
            }
    if (following) {
        following->push_back(std::move(entry));
        return;
    }
    std::deque<Activity> queue{std::move(entry)};
    following = &queue;
    const auto done = qScopeGuard([] { following = nullptr; });
    while (!queue.empty()) {
        const Activity next = std::move(queue.front());
        queue.pop_front();
        append(next);
    }
}

void ActivityLog::append(const Activity& entry) {
    const QString line = activityLine(entry);
    {
        QMutexLocker lock(&mutex);
        activity.push_back(entry);
        shown.append(line);
        Q_EMIT entryAdded(entry);
        Q_EMIT lineAdded(line);
    }
    for (ThreadTap* t = innermost; t; t = t->outer)
        t->tap(entry);
}

QStringList ActivityLog::lines() const {
    QMutexLocker lock(&mutex);
    return shown;
}

std::vector<Activity> ActivityLog::entries() const {
    QMutexLocker lock(&mutex);
    return activity;
}

qsizetype ActivityLog::size() const {
    QMutexLocker lock(&mutex);
    return shown.size();
}

QString ActivityLog::line(qsizetype i) const {
    QMutexLocker lock(&mutex);
    return shown.value(i);
}
