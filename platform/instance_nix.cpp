#include "platform/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

QString property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1024), nullptr);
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
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return false;
    }
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    bool found = false;
    // Top-level windows are the root's children, or one level below under a reparenting window manager.
    std::function<void(xcb_window_t, int)> walk = [&](xcb_window_t parent, int depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
        if (!tree) return;
        const xcb_window_t* kids = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        for (int i = 0; i < n && !found; ++i) {
            QString name = netName ? property(c, kids[i], netName, utf8) : QString();
            if (name.isEmpty()) name = property(c, kids[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
            if (name == title)
                found = true;
            else if (depth < 2)
                walk(kids[i], depth + 1);
        }
        free(tree);
    };
    const xcb_setup_t* setup = xcb_get_setup(c);
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem && !found; xcb_screen_next(&it))
        walk(it.data->root, 0);
    xcb_disconnect(c);
    return found;
}

// flock: the kernel releases it when the last descriptor closes, so a killed copy leaves no lock.
struct InstanceLock::Held {
    int fd = -1;
    ~Held() {
        if (fd >= 0) ::close(fd);
    }
};

InstanceLock::InstanceLock(const QString& lockFile) : path(lockFile) {
    QDir().mkpath(QFileInfo(lockFile).absolutePath());
}

InstanceLock::~InstanceLock() = default;

namespace {
// Whatever lies at the path is only a place to lock; what it holds never matters. A folder or a
// file this user may only read is locked as it is; a link, or a file not even readable, is no
// lock a copy of this program made, so it is replaced (the link's target is never touched).
int openLockFile(const QByteArray& path) {
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || (errno != EISDIR && errno != EACCES && errno != ELOOP)) return fd;
    fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 || (errno != EACCES && errno != ELOOP)) return fd;
    if (::unlink(path.constData()) != 0) return -1;
    return ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
}
} // namespace

bool InstanceLock::acquire() {
    if (held) return true;
    auto h = std::make_unique<Held>();
    h->fd = openLockFile(QFile::encodeName(path));
    if (h->fd < 0) return false;
    int r;
    do
        r = ::flock(h->fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) return false;
    // For people looking: which process holds it.
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(h->fd, 0) == 0) [[maybe_unused]]
        ssize_t n = ::pwrite(h->fd, pid.constData(), size_t(pid.size()), 0);
    held = std::move(h);
    return true;
}
