// The main window on a real X11 display (a private Xvfb): hidden after the opening, and out of
// the taskbar and the pager whether hidden or shown.
#include "tests/support/gui_window.h"
#include "tests/support/xdisplay.h"
#include "vcxler/connection.h"

#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

XDisplay& display() {
    static XDisplay x;
    return x;
}

// Names of the atoms in the window's _NET_WM_STATE, and whether the server has it mapped.
struct XState {
    QStringList states;
    bool mapped = false;
};

XState xState(WId window) {
    XState out;
    xcb_connection_t* c = xcb_connect(display().name().toLatin1().constData(), nullptr);
    const char name[] = "_NET_WM_STATE";
    auto* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    auto* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window), a->atom, XCB_ATOM_ATOM, 0, 64), nullptr);
    if (p) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
        for (int i = 0; i < xcb_get_property_value_length(p) / 4; ++i) {
            auto* n = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atoms[i]), nullptr);
            out.states << QString::fromLatin1(xcb_get_atom_name_name(n), xcb_get_atom_name_name_length(n));
            free(n);
        }
    }
    auto* attrs =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(window)), nullptr);
    out.mapped = attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED;
    free(attrs);
    free(p);
    free(a);
    xcb_disconnect(c);
    return out;
}

} // namespace

TEST(FrmmainX11, HiddenAfterOpeningAndNeverInTheTaskbar) {
    ASSERT_FALSE(display().name().isEmpty()) << "Xvfb did not start";
    qputenv("DISPLAY", display().name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    guiApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    WindowRig rig(Station::shared());
    // open() has seen the window shown and hidden again; the X server follows.
    frmmain& w = rig.open();
    EXPECT_EQ(w.ilk, 0);
    EXPECT_TRUE(display().windowTitled(QStringLiteral("Ruradiz"))) << "found by its title while hidden";
    EXPECT_TRUE(waitFor([] { return !display().windowTitled(QStringLiteral("Ruradiz"), true); })) << "not on screen";

    const QStringList wanted{QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"), QStringLiteral("_NET_WM_STATE_SKIP_PAGER")};
    for (int round = 0; round < 2; ++round) {
        w.trayItem(1)->trigger();
        ASSERT_TRUE(waitFor([&] { return xState(w.winId()).mapped; }));
        XState shown = xState(w.winId());
        for (const QString& s : wanted)
            EXPECT_TRUE(shown.states.contains(s)) << round << " " << shown.states.join(QLatin1Char(' ')).toStdString();

        w.hideButton()->click();
        ASSERT_TRUE(waitFor([&] { return !xState(w.winId()).mapped; }));
    }
}
