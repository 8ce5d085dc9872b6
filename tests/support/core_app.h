#pragma once

#include <QCoreApplication>

// The application object timers and queued calls need, made once for a test executable without
// widgets; a GUI test's own application serves as well.
inline QCoreApplication& coreApp() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}
