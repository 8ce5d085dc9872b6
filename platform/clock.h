#pragma once

#include <QDateTime>

// Local date and time of the station.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Settable clock for tests; advances only when told.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 7), QTime(7, 30, 0))) : current(std::move(start)) {}
    QDateTime now() const override { return current; }
    void set(const QDateTime& t) { current = t; }
    void advance(int seconds) { current = current.addSecs(seconds); }

private:
    QDateTime current;
};
