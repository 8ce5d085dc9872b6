#pragma once

#include <QProcess>
#include <QString>

// A private Xvfb display for window tests; stopped at destruction.
class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    // ":N", empty when Xvfb did not start.
    const QString& name() const { return display; }

    // Window queries on this display, through xcb.
    bool windowTitled(const QString& title, bool viewableOnly = false) const;
    // Creates an unmapped top-level window with that title; kept until destruction.
    void createHiddenWindow(const QString& title);

private:
    QProcess xvfb;
    QString display;
    void* connection = nullptr;
};
