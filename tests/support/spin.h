#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <functional>

// Runs this thread's events until `done` or `ms` passed; the longest wait for a 0 ms timer meanwhile.
inline qint64 spin(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer total;
    total.start();
    qint64 worst = 0;
    while (!done() && total.elapsed() < ms) {
        QElapsedTimer one;
        one.start();
        bool fired = false;
        QTimer::singleShot(0, [&] { fired = true; });
        while (!fired)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        worst = std::max(worst, one.elapsed());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return worst;
}
