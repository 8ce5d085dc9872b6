/*
 * Drives a QTimer from threads other than its own: starts, stops and interval changes are noted in
 * the shared Seen first, then carried out on the timer's thread, so a worker that calls stop()
 * reads isActive() as false before the queued call has run.
 */
#include "jobs/jobtimer.h"

#include <QThread>

JobTimer::JobTimer() : own(std::make_unique<QTimer>()), timer(own.get()), seen(std::make_shared<Seen>()) {}

// own stays empty, so the JobTimer that made the QTimer must outlive this one; Seen is co-owned.
JobTimer::JobTimer(JobTimer& shared) : timer(shared.timer), seen(shared.seen) {}

template <class F> void JobTimer::onTimerThread(F&& f) const {
    if (timer->thread() == QThread::currentThread())
        f();
    else
        QMetaObject::invokeMethod(timer, std::forward<F>(f), Qt::QueuedConnection);
}

void JobTimer::start() {
    seen->active = true;
    onTimerThread([t = timer] { t->start(); });
}

void JobTimer::start(int ms) {
    seen->active = true;
    seen->interval = ms;
    onTimerThread([t = timer, ms] { t->start(ms); });
}

void JobTimer::stop() {
    seen->active = false;
    onTimerThread([t = timer] { t->stop(); });
}

void JobTimer::setInterval(int ms) {
    seen->interval = ms;
    onTimerThread([t = timer, ms] { t->setInterval(ms); });
}

int JobTimer::interval() const {
    if (timer->thread() == QThread::currentThread()) return timer->interval();
    return seen->interval;
}

bool JobTimer::isActive() const {
    if (timer->thread() == QThread::currentThread()) return timer->isActive();
    return seen->active;
}

void JobTimer::setObjectName(const QString& name) {
    timer->setObjectName(name);
}
