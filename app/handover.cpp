#include "app/handover.h"

#include "jobs/assistant.h"
#include "jobs/backup/restoretest.h"
#include "jobs/jobtable.h"
#include "jobs/runner.h"
#include "platform/console.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdio>
#include <memory>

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
            const QString request = QString::fromUtf8(socket->readLine()).trimmed();
            const QString name = request.section(QLatin1Char('\t'), 0, 0);
            const QString company = request.section(QLatin1Char('\t'), 1);
            disconnect(socket, &QLocalSocket::readyRead, nullptr, nullptr);
            const Job* job = findJob(name);
            // The restore test of one company: the table's job with its company, kept until it ends.
            std::shared_ptr<Job> one;
            if (job && !company.isEmpty() && name == QLatin1String("yedekdene")) {
                one = std::make_shared<Job>(*job);
                one->run = [company](Assistant& a) { return yedekdene(a, a.tables, company); };
                job = one.get();
            }
            if (!job || (!company.isEmpty() && !one)) {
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
                [to, one](bool ran) {
                    if (!to) return;
                    to->write(answerLine('E', ran ? QStringLiteral("0") : QStringLiteral("3")));
                    to->disconnectFromServer();
                });
        });
    }
}

std::optional<int> handOver(const QString& socketPath, const QString& job, const QString& company) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000)) return std::nullopt;
    socket.write(job.toUtf8() + (company.isEmpty() ? QByteArray() : '\t' + company.toUtf8()) + '\n');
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
