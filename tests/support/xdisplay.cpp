/*
 * Runs a private X server and asks it over an xcb connection which windows exist, what they are
 * called and whether they are mapped. The constructor starts the server, learns its display number
 * through a pipe and subscribes to the root's events; without a connection the queries answer
 * false. Tree searches walk down from the root comparing titles, while the record of mapped
 * windows grows from queued events across calls. The destructor ends the tray program first, then
 * the connection, then the server both depend on.
 */
#include "tests/support/xdisplay.h"

#include <QThread>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <unistd.h>

XDisplay::XDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // Xvfb writes its display number to the descriptor once it accepts connections.
    xvfb.setChildProcessModifier([fd = fds[1]] { ::dup2(fd, 9); });
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("9"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ::close(fds[1]);
    // One byte less than the buffer is read, so the zeroed last byte still ends the text.
    char buf[16] = {};
    // Blocks until Xvfb reports. The parent's write end is closed by now, so a child that dies
    // without writing gives 0 here instead of an endless wait.
    ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    // display stays empty and connection null, which is how name() and the queries tell that no
    // server came up.
    if (n <= 0) return;
    // The number arrives with a newline: "99\n" becomes ":99".
    display = QStringLiteral(":") + QString::fromLatin1(buf).trimmed();
    auto* c = xcb_connect(display.toLatin1().constData(), nullptr);
    connection = c;
    // Every top-level window's mapping is reported to the root, so a quick show and hide is seen.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; unflushed, the subscription could reach the server after the first
    // windows were mapped.
    xcb_flush(c);
}

// Prefers _NET_WM_NAME and falls back to WM_NAME when that is missing or empty. The length is
// counted in 32-bit units, so at most 256 * 4 = 1024 bytes of a title are read.
static QString windowName(xcb_connection_t* c, xcb_window_t w) {
    auto read = [&](xcb_atom_t prop) {
        auto r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        QString out;
        // A window destroyed since it was listed gives a null reply and so an empty name; free()
        // accepts the null.
        if (r && xcb_get_property_value_length(r) > 0)
            out = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                    xcb_get_property_value_length(r));
        free(r);
        return out;
    };
    static const char netName[] = "_NET_WM_NAME";
    auto atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof netName - 1, netName), nullptr);
    QString name = atom ? read(atom->atom) : QString();
    free(atom);
    return name.isEmpty() ? read(XCB_ATOM_WM_NAME) : name;
}

void XDisplay::startTray() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tray.setProcessEnvironment(env);
    tray.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                                          QStringLiteral("right"), QStringLiteral("--widthtype"),
                                          QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200")});
    tray.waitForStarted();
    // Waits for the tray's window for 50 rounds of 100 ms, about five seconds, and then returns
    // without reporting a failure.
    for (int i = 0; i < 50 && !windowTitled(QStringLiteral("panel")); ++i)
        QThread::msleep(100);
}

bool XDisplay::windowBelow(const QString& parent, const QString& child) const {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c) return false;
    // `inside` is passed down once a window titled `parent` has been met, so a window does not
    // count as its own child, and any depth below it will do.
    std::function<bool(xcb_window_t, bool)> walk = [&](xcb_window_t w, bool inside) {
        auto tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree) return false;
        bool found = false;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            const QString name = windowName(c, kids[i]);
            found = (inside && name == child) || walk(kids[i], inside || name == parent);
        }
        free(tree);
        return found;
    };
    return walk(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, false);
}

XDisplay::~XDisplay() {
    if (tray.state() != QProcess::NotRunning) {
        tray.terminate();
        tray.waitForFinished(3000);
    }
    if (connection) xcb_disconnect(static_cast<xcb_connection_t*>(connection));
    xvfb.terminate();
    xvfb.waitForFinished(5000);
}

bool XDisplay::windowTitled(const QString& title, bool viewableOnly) const {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c) return false;
    bool found = false;
    // Looks at three levels: the root's children at depth 0, then theirs at 1 and 2. A window
    // manager's frame around a window is thus no obstacle.
    std::function<void(xcb_window_t, int)> walk = [&](xcb_window_t parent, int depth) {
        auto tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
        if (!tree) return;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            if (windowName(c, kids[i]) == title) {
                if (!viewableOnly) {
                    found = true;
                } else {
                    auto attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
                    // Viewable means that the window and its ancestors are all mapped. A hidden
                    // match leaves `found` false, so the search goes on to another window of the
                    // same title.
                    found = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
                    free(attrs);
                }
            }
            if (!found && depth < 2) walk(kids[i], depth + 1);
        }
        free(tree);
    };
    walk(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0);
    return found;
}

// Drains the queued events into `mapped`, which is kept between calls, so an event read while
// asking for one title still counts for another. Titles are read now, not at mapping time: a
// window already destroyed no longer matches.
bool XDisplay::windowWasMapped(const QString& title) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c) return false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        // The top bit only marks events sent by another client and is masked off before comparing.
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) mapped << reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
        free(e);
    }
    for (quint32 w : mapped)
        if (windowName(c, w) == title) return true;
    return false;
}

void XDisplay::createHiddenWindow(const QString& title) {
    auto* c = static_cast<xcb_connection_t*>(connection);
    if (!c) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const QByteArray name = title.toUtf8();
    // Only WM_NAME is set, which windowName() reaches through its fallback.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, name.size(),
                        name.constData());
    // Makes the window known to other clients now instead of at the next query here.
    xcb_flush(c);
}
