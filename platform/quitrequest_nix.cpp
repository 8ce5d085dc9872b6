/*
 * Turns SIGTERM, SIGINT and SIGHUP into a handler call inside the Qt event loop, because very
 * little is allowed within a signal handler. The signal handler notes the number and writes one
 * byte to a socket pair; a notifier on the other end reads the byte and calls the handler. The
 * pair and the noted number belong to the process and outlive a QuitRequest.
 */
#include "platform/quitrequest.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};
const int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t first = 0;

void onSignal(int s) {
    // Later signals leave the first number in place but still write a byte, so each can call the
    // handler.
    if (first == 0) first = s;
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &b, 1);
}
} // namespace

QuitRequest::QuitRequest(std::function<void()> h, QObject* parent) : QObject(parent), handler(std::move(h)) {
    if (pipeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) return;
    ::fcntl(pipeFds[1], F_SETFL, O_NONBLOCK);
    notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char b;
        [[maybe_unused]] ssize_t n = ::read(pipeFds[0], &b, 1);
        if (handler) handler();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : quitSignals)
        ::sigaction(s, &sa, nullptr);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): one signature for both systems; Windows keeps them.
void QuitRequest::onSessionEnd(std::function<bool()>, std::function<void()>) {}

void QuitRequest::remove() {
    for (int s : quitSignals)
        ::signal(s, SIG_DFL);
    if (notifier) notifier->setEnabled(false);
    handler = nullptr;
}

QuitRequest::~QuitRequest() {
    remove();
}

int QuitRequest::received() {
    return first;
}

bool QuitRequest::requested() {
    return first != 0;
}
