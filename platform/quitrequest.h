#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The system's request to quit the process (SIGTERM, SIGINT, SIGHUP; the end of the session on
// Windows), delivered safely into the event loop. The request is kept even when no event loop
// runs, so a caller busy with a job can ask afterwards. Removed again by remove() or at destruction.
class QuitRequest : public QObject {
    Q_OBJECT
public:
    explicit QuitRequest(std::function<void()> handler, QObject* parent = nullptr);
    ~QuitRequest() override;
    void remove();

    // The end of the session, which on Windows ends the process soon after the program answers:
    // while `busy` says a job runs, the system is told why the program needs a moment, and `end`
    // runs on this thread before the answer, within a few seconds. On Linux the end of the session
    // is a SIGTERM or SIGHUP like any other, and neither is called.
    void onSessionEnd(std::function<bool()> busy, std::function<void()> end);

    // The signal of the first request received, 0 when none came (or none has a number).
    static int received();
    // Whether a request came.
    static bool requested();

private:
    std::function<void()> handler;
    QSocketNotifier* notifier = nullptr;
};
