#include "app/handover.h"

#include "jobs/jobtable.h"
#include "jobs/runner.h"
#include "platform/console.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdio>

namespace {
QByteArray answerLine(char kind, const QString& text) {
    QString one = text;
    one.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return kind + one.toUtf8() + '\n';
}
} // namespace

HandOverServer::HandOverServer(Runner& runner, QObject* parent)
    : QObject(parent), runner(runner), server(new QLocalServer(this)) {
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &HandOverServer::take);
}

HandOverServer::~HandOverServer() {
    server->close();
}

bool HandOverServer::listen(const QString& socketPath, QString* error) {
    // This copy holds the instance lock: a socket file left there is from a copy that died.
    QLocalServer::removeServer(socketPath);
    if (server->listen(socketPath)) {
        // Only the owner may hand jobs over, whatever the umask made of the file.
        QFile::setPermissions(socketPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }
    if (error) *error = server->errorString();
    return false;
}

void HandOverServer::take() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 256) socket->disconnectFromServer();
                return;
            }
            const QString name = QString::fromUtf8(socket->readLine()).trimmed();
            disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
            const Job* job = findJob(name);
            if (!job) {
                socket->write(answerLine('E', QStringLiteral("2")));
                socket->disconnectFromServer();
                return;
            }
            QPointer<QLocalSocket> to(socket);
            runner.hand(
                *job,
                [this, to](const Activity& entry) {
                    const QString line = activityLine(entry);
                    // Made on the worker's thread; written on the socket's, if the caller is still there.
                    QMetaObject::invokeMethod(this, [to, line] {
                        if (to) to->write(answerLine('L', line));
                    });
                },
                [to](bool ran) {
                    if (!to) return;
                    to->write(answerLine('E', ran ? QStringLiteral("0") : QStringLiteral("3")));
                    to->disconnectFromServer();
                });
        });
    }
}

std::optional<int> handOver(const QString& socketPath, const QString& job) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000)) return std::nullopt;
    socket.write(job.toUtf8() + '\n');
    socket.flush();
    while (true) {
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine().chopped(1);
            if (line.startsWith('E')) return line.mid(1).toInt();
            if (line.startsWith('L')) {
                writeOut(QString::fromUtf8(line.mid(1)) + QLatin1Char('\n'));
            }
        }
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0) break;
        socket.waitForReadyRead(1000);
    }
    // The resident program went before the job's end.
    writeErr(QStringLiteral("Ruradiz: yerleşik program işin sonunu bildirmeden kapandı.\n"));
    return 3;
}
