#pragma once

#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Polls a condition outside this process (a file, a window, a server) until it holds or the time
// is up; returns whether it holds.
inline bool pollFor(const std::function<bool()>& condition, int ms = 40000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(100);
    }
    return true;
}
