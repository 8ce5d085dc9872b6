#pragma once

// Widgets for GUI tests: one offscreen QApplication for the test executable, with Qt's Turkish
// texts, and helpers to let events run, type into a box and write screenshots.

#include "ui/translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <functional>

inline QApplication& guiApp() {
    static int argc = 1;
    static char name[] = "gui_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* created = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        loadTurkishTranslations(*created);
        return created;
    }();
    return *app;
}

// Lets events (timers, deferred deletes, posted events) run for a while.
inline void settle(int ms = 50) {
    QDeadlineTimer until(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (!until.hasExpired());
}

// Waits until `done` holds or the time is up; returns whether it holds.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer until(ms);
    while (!done()) {
        if (until.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Types text into a widget key by key, as a user would.
inline void typeInto(QWidget* w, const QString& text) {
    w->setFocus();
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

inline void pressKey(QWidget* w, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
    }
}

// build/screenshots/<name>, the folder made on demand.
inline QString screenshotPath(const QString& name) {
    const QString folder = QStringLiteral(RURADIZ_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}
