#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The system's request to quit the process (SIGTERM, SIGINT, SIGHUP), delivered safely into the
// event loop. Removed again by remove() or at destruction.
class QuitRequest : public QObject {
    Q_OBJECT
public:
    explicit QuitRequest(std::function<void()> handler, QObject* parent = nullptr);
    ~QuitRequest() override;
    void remove();

private:
    std::function<void()> handler;
    QSocketNotifier* notifier = nullptr;
};
