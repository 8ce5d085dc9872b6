#include "app/handover.h"

#include "jobs/assistant.h"
#include "jobs/backup/restoretest.h"
#include "jobs/jobtable.h"
#include "jobs/runner.h"
#include "platform/console.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {
// A caller that has not sent its line by then holds a descriptor for nothing.
constexpr int requestWaitMs = 5000;
// While a handed-over job waits or runs, the caller hears from the resident program this often;
// after `silenceLimitMs` without a word it stops waiting.
constexpr int heartbeatMs = 5000;
constexpr int silenceLimitMs = 30000;

QByteArray answerLine(char kind, const QString& text) {
    // A line break inside the text would split the record and leave a second line without its kind
    // letter: "a\nb" goes out as "La b".
    QString one = text;
    one.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return kind + one.toUtf8() + '\n';
}
} // namespace

HandOverServer::HandOverServer(Runner& runner, QObject* parent)
    : QObject(parent), runner(runner), server(new QLocalServer(this)), watch(new QTimer(this)) {
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &HandOverServer::take);
    // Qt closes the listener when an accept fails (no descriptor left): it is opened again after a
    // pause, once the silent callers are gone.
    watch->setInterval(500);
    connect(watch, &QTimer::timeout, this, [this] {
        if (!server->isListening()) (void)open();
    });
}

HandOverServer::~HandOverServer() {
    watch->stop();
    // What the callers were last told (a job that did not run) reaches them before the sockets go.
    for (QLocalSocket* socket : server->findChildren<QLocalSocket*>())
        while (socket->state() != QLocalSocket::UnconnectedState && socket->bytesToWrite() > 0)
            if (!socket->waitForBytesWritten(1000)) break;
    server->close();
}

Result<> HandOverServer::open() {
    // This copy holds the instance lock: a socket file left there is from a copy that died.
    QLocalServer::removeServer(path);
    if (server->listen(path)) {
        // Only the owner may hand jobs over, whatever the umask made of the file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return {};
    }
    return failed(server->errorString());
}

Result<> HandOverServer::listen(const QString& socketPath) {
    path = socketPath;
    Result<> opened = open();
    watch->start();
    return opened;
}

void HandOverServer::take() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* silent = new QTimer(socket);
        silent->setSingleShot(true);
        connect(silent, &QTimer::timeout, socket, [socket] { socket->abort(); });
        silent->start(requestWaitMs);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, silent] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 256) socket->disconnectFromServer();
                return;
            }
            silent->stop();
            // Taken: from here the caller knows the job is this program's.
            socket->write("K\n");
            const QString request = QString::fromUtf8(socket->readLine()).trimmed();
            const QString name = request.section(QLatin1Char('\t'), 0, 0);
            const QString company = request.section(QLatin1Char('\t'), 1);
            disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
            const Job* job = findJob(name);
            // The restore test of one company: the table's job with its company, kept until it ends.
            std::shared_ptr<Job> one;
            if (job && !company.isEmpty() && name == QLatin1String("yedekdene")) {
                one = std::make_shared<Job>(*job);
                one->run = [company](Assistant& a) { return yedekdene(a.context, a.tables, company); };
                job = one.get();
            }
            if (!job || (!company.isEmpty() && !one)) {
                socket->write(answerLine('E', QStringLiteral("2")));
                socket->disconnectFromServer();
                return;
            }
            auto* beat = new QTimer(socket);
            connect(beat, &QTimer::timeout, socket, [socket] { socket->write("K\n"); });
            beat->start(heartbeatMs);
            QPointer<QLocalSocket> to(socket);
            // Made on the worker's thread; written on the socket's, if the caller is still there.
            const auto sendBack = [this, to](char kind) {
                return [this, to, kind](const QString& line) {
                    QMetaObject::invokeMethod(this, [to, kind, line] {
                        if (to) to->write(answerLine(kind, line));
                    });
                };
            };
            const auto sendEntries = [lines = sendBack('L')](const Activity& entry) { lines(activityLine(entry)); };
            // `one` is kept until the run has ended.
            const auto end = [to, one](const QString& status) {
                if (!to) return;
                to->write(answerLine('E', status));
                to->disconnectFromServer();
            };
            runner.hand(*job, Runner::Handed{
                                  .lines = sendEntries,
                                  .said = sendBack('M'),
                                  .done = [end](bool ran) { end(ran ? QStringLiteral("0") : QStringLiteral("3")); },
                                  .notRun =
                                      [to, end] {
                                          if (to) to->write(answerLine('M', closingLine()));
                                          end(QStringLiteral("3"));
                                      },
                              });
        });
    }
}

QString closingLine() {
    return QStringLiteral("Ruradiz: program kapanıyor; iş çalıştırılmadı.");
}

std::optional<int> handOver(const QString& socketPath, const QString& job, const QString& company) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000)) return std::nullopt;
    socket.write(job.toUtf8() + (company.isEmpty() ? QByteArray() : '\t' + company.toUtf8()) + '\n');
    socket.flush();
    QElapsedTimer heard;
    heard.start();
    bool taken = false;
    while (true) {
        while (socket.canReadLine()) {
            heard.restart();
            taken = true;
            const QByteArray line = socket.readLine().chopped(1);
            if (line.startsWith('E')) return line.mid(1).toInt();
            if (line.startsWith('L')) {
                writeOut(QString::fromUtf8(line.mid(1)) + QLatin1Char('\n'));
            } else if (line.startsWith('M')) {
                writeErr(QString::fromUtf8(line.mid(1)) + QLatin1Char('\n'));
            }
        }
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) {
            // Closed before it read the request (its listener gave way): nobody took the job.
            if (!taken) return std::nullopt;
            break;
        }
        if (heard.elapsed() > silenceLimitMs) {
            writeErr(QStringLiteral("Ruradiz: yerleşik program %1 saniyedir cevap vermiyor; işin sonu bilinmiyor.\n")
                         .arg(silenceLimitMs / 1000));
            return 3;
        }
        socket.waitForReadyRead(1000);
    }
    // The resident program went before the job's end.
    writeErr(QStringLiteral("Ruradiz: yerleşik program işin sonunu bildirmeden kapandı.\n"));
    return 3;
}
