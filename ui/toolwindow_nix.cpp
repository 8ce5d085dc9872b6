/*
 * Reaches the window manager over the raw xcb connection by one of two routes, chosen by the
 * server's own map state: a client message for a mapped window, a property write for an unmapped
 * one. Platforms other than xcb return before the window is touched.
 */
#include "ui/toolwindow.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The 0 lets the server create an unknown name, so XCB_ATOM_NONE comes back only when the
    // request itself fails.
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

void keepOutOfTaskbar(QWidget* window) {
    // The offscreen platform answers for X11 too, without a usable connection.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    // winId() creates the native window if there is none yet, so there is an id to set the states
    // on.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t wanted[] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_SKIP_PAGER")};

    // The widget counts as visible already while it is being shown; ask the server whether it is mapped.
    const auto attrCookie = xcb_get_window_attributes(c, id);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attrs(
        xcb_get_window_attributes_reply(c, attrCookie, nullptr), &free);
    // A failed reply counts as unmapped and takes the property route.
    const bool mapped = attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED;

    if (mapped) {
        // A mapped window asks the window manager.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = id;
        ev.type = state;
        ev.data.data32[0] = 1; // add
        ev.data.data32[1] = wanted[0];
        ev.data.data32[2] = wanted[1];
        ev.data.data32[3] = 1;
        // Window managers select these two masks on the root window, so the request goes there and
        // names its window in ev.window.
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    } else {
        // An unmapped window carries the states itself; the window manager reads them when it maps it.
        std::vector<xcb_atom_t> atoms;
        // The write below replaces the whole list, so states already set are read first and kept.
        const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr),
                                                                         &free);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            // The length is in bytes and an atom takes four: 8 bytes are two atoms.
            atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
        }
        for (xcb_atom_t w : wanted)
            if (w != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), w) == atoms.end()) atoms.push_back(w);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                            atoms.data());
    }
    // xcb buffers requests; without the flush this one could wait for some later call.
    xcb_flush(c);
}
