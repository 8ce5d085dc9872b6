#pragma once

#include "config/result.h"

#include <QObject>
#include <QString>
#include <optional>

class QLocalServer;
class QTimer;
class Runner;

// --run beside a running resident program: the job is handed over on a local socket in the
// installation folder that only its owner may open. The resident program runs it on its runner
// as a timer would; the caller prints its lines as they come and ends with its status.
//
// Each request is one line, the job's --run name, for `yedekdene` optionally followed by a tab and
// the one company to test; each answer line is "L" + an activity line, "M" + a box or notice of the
// job as "title: text" (its default answer taken) or a word of the resident program, "K" alone once
// the request is taken and while the job waits or runs, and the last is "E" + the exit status (0
// ran, 3 ended with an error or did not run, 2 unknown job).
class HandOverServer : public QObject {
    Q_OBJECT
public:
    HandOverServer(Runner& runner, QObject* parent = nullptr);
    ~HandOverServer() override;
    // A Failure with the reason when the socket could not be made.
    Result<> listen(const QString& socketPath);

private:
    Result<> open();
    void take();
    Runner& runner;
    QLocalServer* server;
    QTimer* watch;
    QString path;
};

// What a caller is told when the resident program is quitting and its job did not run.
QString closingLine();

// The caller's side: nothing when no resident program answers on `socketPath` or it closed the
// connection before it took the request (the job then runs in this process, or is asked again);
// otherwise the job's exit status, its lines written to standard output.
std::optional<int> handOver(const QString& socketPath, const QString& job, const QString& company = QString());
