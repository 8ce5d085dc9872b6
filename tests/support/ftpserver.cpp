/*
 * Runs a Python FTP server as a child process and learns its port from the line it prints. The
 * constructor starts it and the destructor stops it; settings reach it only as command-line
 * arguments, so a change needs stop() and then start().
 */
#include "tests/support/ftpserver.h"

#include <stdexcept>

FtpServer::FtpServer(QString root, QString user, QString password)
    : folder(std::move(root)), login(std::move(user)), secret(std::move(password)) {
    start();
}

FtpServer::~FtpServer() {
    stop();
}

void FtpServer::start() {
    if (process) return;
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Debian's python, which has pyftpdlib; another python3 may come first on the PATH.
    QStringList args{QStringLiteral(RURADIZ_SOURCE_DIR "/tests/support/ftpserver.py"),
                     folder,
                     login,
                     secret,
                     QString::number(portNumber),
                     QString::number(rate),
                     QString::number(life),
                     QString::number(delay)};
    // Added last, so a plain server gets none of the three.
    if (!tlsMode.isEmpty()) args << tlsMode << cert << key;
    process->start(QStringLiteral("/usr/bin/python3"), args);
    if (!process->waitForStarted(10000)) throw std::runtime_error("the FTP server did not start");
    // The server prints its port once it listens; a restart on the same port may wait for it.
    QByteArray line;
    // Up to 200 waits of 100 ms, about 20 seconds; the line may come in pieces, so they are
    // gathered until the newline.
    for (int i = 0; i < 200 && !line.contains('\n'); ++i) {
        if (!process->waitForReadyRead(100) && process->state() != QProcess::Running) break;
        line += process->readAllStandardOutput();
    }
    bool ok = false;
    const int port = line.trimmed().toInt(&ok);
    if (!ok || port <= 0) {
        const QString err = QString::fromUtf8(process->readAllStandardError());
        process->kill();
        process->waitForFinished();
        // Otherwise the next start() would return at once, taking the dead process for a running
        // one.
        process.reset();
        throw std::runtime_error("the FTP server did not listen: " + err.toStdString());
    }
    // The first start passes 0; later ones pass this number.
    portNumber = static_cast<quint16>(port);
}

void FtpServer::stop() {
    if (!process) return;
    process->kill();
    process->waitForFinished(10000);
    process.reset();
}
