#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// A real FTP server (pyftpdlib) on a free loopback port, serving `root` to one user with full
// rights; "\" in paths is a folder separator as on the product's Windows servers. Stopped when
// the object goes; start() after stop() serves again on the same port.
class FtpServer {
public:
    explicit FtpServer(QString root, QString user = QStringLiteral("ftpkullanici"),
                       QString password = QStringLiteral("ftp-sifre"));
    ~FtpServer();

    quint16 port() const { return portNumber; }
    const QString& root() const { return folder; }
    const QString& user() const { return login; }
    const QString& password() const { return secret; }

    void stop();
    void start();

    // Bytes per second each way on a data connection from the next start(); 0 for no limit.
    void setRate(int bytesPerSecond) { rate = bytesPerSecond; }
    // From the next start(): data in chunks of `bytesPerSecond` at that rate, the server ending by
    // itself after `lifeSeconds`, and, with `replyDelayMs`, every answer after the login that late.
    void setTrickle(int bytesPerSecond, int lifeSeconds, int replyDelayMs = 0) {
        rate = bytesPerSecond;
        life = lifeSeconds;
        delay = replyDelayMs;
    }
    // From the next start(): explicit FTPS with the certificate chain `certFile` and its key,
    // offered, or with `required` demanded before the login and for every data connection.
    void setTls(QString certFile, QString keyFile, bool required) {
        tlsMode = required ? QStringLiteral("require") : QStringLiteral("offer");
        cert = std::move(certFile);
        key = std::move(keyFile);
    }
    void setPlain() { tlsMode.clear(); }
    // The server's process id while it runs (0 otherwise), for a test that kills it from another thread.
    qint64 pid() const { return process ? process->processId() : 0; }

private:
    QString folder;
    QString login;
    QString secret;
    quint16 portNumber = 0;
    int rate = 0;
    int life = 0;
    int delay = 0;
    QString tlsMode, cert, key;
    std::unique_ptr<QProcess> process;
};
