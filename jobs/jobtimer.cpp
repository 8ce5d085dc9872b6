/*
 * Carries starts, stops and reads of a QTimer to the thread it lives on, since Qt lets a timer be
 * started and stopped only there. A JobTimer made from another borrows its QTimer, so the owning
 * one must outlive it.
 */
#include "jobs/jobtimer.h"

#include <QThread>

JobTimer::JobTimer() : own(std::make_unique<QTimer>()), timer(own.get()) {}

JobTimer::JobTimer(JobTimer& shared) : timer(shared.timer) {}

// The caller waits until f has run, so f may write to the caller's locals, as interval() does. The
// timer's thread must be running its event loop; a blocking call to one's own thread would
// deadlock, hence the direct call.
template <class F> void JobTimer::onTimerThread(F&& f) const {
    if (timer->thread() == QThread::currentThread())
        f();
    else
        QMetaObject::invokeMethod(timer, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

void JobTimer::start() {
    onTimerThread([t = timer] { t->start(); });
}

void JobTimer::start(int ms) {
    onTimerThread([t = timer, ms] { t->start(ms); });
}

void JobTimer::stop() {
    onTimerThread([t = timer] { t->stop(); });
}

void JobTimer::setInterval(int ms) {
    onTimerThread([t = timer, ms] { t->setInterval(ms); });
}

int JobTimer::interval() const {
    int ms = 0;
    onTimerThread([t = timer, &ms] { ms = t->interval(); });
    return ms;
}

bool JobTimer::isActive() const {
    bool active = false;
    onTimerThread([t = timer, &active] { active = t->isActive(); });
    return active;
}

void JobTimer::setObjectName(const QString& name) {
    timer->setObjectName(name);
}
