#pragma once

#include <QList>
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
    // Whether a window with that title has been mapped since the display started, even briefly:
    // a window that shows itself and hides again at once is told from one that never appeared.
    bool windowWasMapped(const QString& title);
    // Creates an unmapped top-level window with that title; kept until destruction.
    void createHiddenWindow(const QString& title);

    // A notification area on this display (a bare X server has none).
    void startTray();
    // A window titled `child` somewhere below the window titled `parent`.
    bool windowBelow(const QString& parent, const QString& child) const;

private:
    QProcess xvfb;
    QProcess tray;
    QString display;
    void* connection = nullptr;
    QList<quint32> mapped; // windows seen in a MapNotify of the root
};
