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

// The end of the session. Windows asks every top-level window, hidden ones too, and ends the
// process soon after the answer to WM_ENDSESSION: the work is done before that answer.
struct SessionEnd {
    std::function<bool()> busy;
    std::function<void()> end;
    HWND window = nullptr;
    bool reason = false;
    bool ended = false;  // every top-level window is told: the work runs once
    bool inside = false; // the work runs now
};
SessionEnd session;
const wchar_t sessionClass[] = L"RuradizSessionEnd";

// We do not refuse the end of the session; while a job runs we ask for the time to end it well.
void queryEnd() {
    if (session.reason || !session.window || !session.busy || !session.busy()) return;
    session.reason = ShutdownBlockReasonCreate(session.window, L"Yedekleme s\u00fcr\u00fcyor") != FALSE;
}

void endSession(bool ends) {
    if (ends && session.end && !session.ended) {
        session.ended = true;
        session.inside = true;
        const std::function<void()> end = session.end; // remove() may run inside it
        end();
        session.inside = false;
    }
    if (session.reason) {
        ShutdownBlockReasonDestroy(session.window);
        session.reason = false;
    }
}

LRESULT CALLBACK sessionWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        queryEnd();
        return TRUE;
    case WM_ENDSESSION:
        endSession(wParam != FALSE);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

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
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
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
            if (session.end) {
                // Left to the end of the session itself, and kept from Qt, which would quit at once.
                queryEnd();
                if (result) *result = TRUE;
                return true;
            }
            request(SIGTERM);
            return false; // Qt agrees to the end of the session
        case WM_ENDSESSION:
            if (!session.end) return false;
            endSession(msg->wParam != FALSE);
            if (result) *result = 0;
            return true;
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

void QuitRequest::onSessionEnd(std::function<bool()> busy, std::function<void()> end) {
    session.busy = std::move(busy);
    session.end = std::move(end);
    session.ended = false;
    if (session.window) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = sessionWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = sessionClass;
    RegisterClassW(&wc); // a second registration fails and the first serves
    // Top-level and never shown: a message-only window is not asked about the end of the session.
    session.window =
        CreateWindowExW(0, sessionClass, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

void QuitRequest::remove() {
    handler = nullptr;
    session.busy = nullptr;
    session.end = nullptr;
    if (session.window && !session.inside) {
        DestroyWindow(session.window);
        session.window = nullptr;
    }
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
