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

    // The signal of the first request received, 0 when none came (or none has a number).
    static int received();
    // Whether a request came.
    static bool requested();

private:
    std::function<void()> handler;
    QSocketNotifier* notifier = nullptr;
};
