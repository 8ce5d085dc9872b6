#include "platform/quitrequest.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <atomic>
#include <csignal>

#include <windows.h>

// What SIGTERM is on Linux: a close sent by the system or another program (taskkill without /F,
// the end of the session), and the console's Ctrl+C, Ctrl+Break and close. A window the user
// closes with its close button or Alt+F4 stays the window's business.
namespace {
std::atomic<int> first{0};
std::atomic<bool> finished{false};
QPointer<QuitRequest> active;
std::function<void()>* activeHandler = nullptr;

void deliver() {
    if (active && activeHandler && *activeHandler) (*activeHandler)();
}

void request(int signal) {
    int none = 0;
    if (!first.compare_exchange_strong(none, signal)) return; // the first request counts once
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
}

class CloseFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "windows_generic_MSG" || !active) return false;
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
        case WM_SYSCOMMAND:
            if ((msg->wParam & 0xFFF0) == SC_CLOSE) userClosing = msg->hwnd;
            return false;
        case WM_CLOSE:
            if (msg->hwnd == userClosing) {
                userClosing = nullptr;
                return false;
            }
            request(SIGTERM);
            return true;
        case WM_QUERYENDSESSION:
            request(SIGTERM);
            return false; // Qt agrees to the end of the session
        default:
            return false;
        }
    }

private:
    HWND userClosing = nullptr;
};
CloseFilter* filter = nullptr;

BOOL WINAPI onConsole(DWORD event) {
    request(event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM);
    // After a close, logoff or shutdown the system ends the process once this returns: give
    // the job a few seconds to set its flags back.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        for (int i = 0; i < 45 && !finished; ++i)
            Sleep(100);
    return TRUE;
}
} // namespace

QuitRequest::QuitRequest(std::function<void()> h, QObject* parent) : QObject(parent), handler(std::move(h)) {
    active = this;
    activeHandler = &handler;
    finished = false;
    if (!filter && QCoreApplication::instance()) {
        filter = new CloseFilter;
        QCoreApplication::instance()->installNativeEventFilter(filter);
    }
    SetConsoleCtrlHandler(onConsole, TRUE);
}

void QuitRequest::remove() {
    handler = nullptr;
    finished = true;
    SetConsoleCtrlHandler(onConsole, FALSE);
    if (active == this) {
        active = nullptr;
        activeHandler = nullptr;
    }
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
