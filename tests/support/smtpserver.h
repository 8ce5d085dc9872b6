#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

// A real mail server (Python's aiosmtpd) on a free loopback port. Each message it takes is kept
// as a JSON object: envelope (mail_from, rcpt_tos), raw, and what Python's mail parser reads
// (header_names, subject, to, from, body, defects), tls and auth. start() after stop() serves on
// the same port again.
class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, Ssl, Refuse, Silent, Trickle };
    // With a user the server asks for authentication (over TLS); TLS modes get a certificate
    // for 127.0.0.1 and localhost from a throwaway authority (caFile()).
    explicit SmtpTestServer(Mode mode, QString user = {}, QString password = {});
    ~SmtpTestServer();

    quint16 port() const { return portNumber; }
    QString caFile() const;
    void stop();
    void start();
    std::vector<QJsonObject> messages() const;

private:
    Mode mode;
    QString user, password;
    QString dir;
    quint16 portNumber = 0;
    std::unique_ptr<QProcess> process;
};
