/*
 * Looks for a top-level window by its title and takes a lock file for the running copy. On Windows
 * the search is one system call; elsewhere it walks the X11 window tree over a connection opened
 * and closed within the call. The lock is separate: the constructor prepares it and acquire()
 * tries to take it.
 */
#include "platform/instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#ifdef Q_OS_WIN
#include <windows.h>

bool topLevelWindowExists(const QString& title) {
    // The null class name admits windows of any class; this lookup ignores case, unlike the X11
    // comparison.
    return FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(title.utf16())) != nullptr;
}
#else
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    free(r);
    return a;
}

// The length counts 4-byte units, so at most 4096 bytes of a title are read. A missing property or
// one of another type gives an empty string.
QString property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr);
    QString out;
    if (r && xcb_get_property_value_length(r) > 0) {
        const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        out = type == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    }
    free(r);
    return out;
}
} // namespace

bool topLevelWindowExists(const QString& title) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect() reports failure through an error object, which must be disconnected too.
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return false;
    }
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    bool found = false;
    // Top-level windows are the root's children, or one level below under a reparenting window manager.
    std::function<void(xcb_window_t, int)> walk = [&](xcb_window_t parent, int depth) {
        // There is no reply when the window has vanished meanwhile; that branch is skipped.
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
        if (!tree)
            return;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        for (int i = 0; i < n && !found; ++i) {
            QString name = netName ? property(c, kids[i], netName, utf8) : QString();
            if (name.isEmpty())
                name = property(c, kids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            // Depth runs from 0 to 2, so windows down to three levels below the root are compared.
            if (name == title)
                found = true;
            else if (depth < 2)
                walk(kids[i], depth + 1);
        }
        // kids points into this reply, so it is freed only after the loop.
        free(tree);
    };
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem && !found; xcb_screen_next(&it))
        walk(it.data->root, 0);
    xcb_disconnect(c);
    return found;
}
#endif

InstanceLock::InstanceLock(const QString& lockFile) {
    // QLockFile does not create missing folders itself.
    QDir().mkpath(QFileInfo(lockFile).absolutePath());
    lock = std::make_unique<QLockFile>(lockFile);
    lock->setStaleLockTime(0); // only a dead owner makes it stale
}

InstanceLock::~InstanceLock() = default;

// A timeout of 0 means one try without waiting.
bool InstanceLock::acquire() { return lock->tryLock(0); }
