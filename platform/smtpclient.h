#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>

// One SMTP server as the mail settings name it. The password is only handed to the transfer
// library; no result text carries it.
struct SmtpServer {
    enum class Tls { StartTls, Implicit, None };
    QString host;
    int port = 587;
    Tls tls = Tls::StartTls;
    QString user; // empty: no authentication
    QString password;
    QString caFile;          // PEM file of the server's certificate authority; empty: the system's store
    int connectTimeout = 15; // seconds to reach the server
    int stallTimeout = 60;   // seconds to wait for an answer; also the window of minRate
    int minRate = 1024;      // bytes a second
};

struct SmtpResult {
    // Unreachable: no connection, or no answer in time; worth trying again later. Refused: the
    // server answered that it will not take the message (5xx), so a retry sends it no better.
    // Failed: anything else, tried again.
    enum class Kind { Sent, Unreachable, Refused, Failed };
    Kind kind = Kind::Failed;
    QString error; // why, or which time rule ended the talk; never the password
    QString reply; // the server's last answer line
    bool sent() const { return kind == Kind::Sent; }
};

namespace smtp {
// Sends `message` (a whole RFC 5322 message, lines ended by CRLF) from `from` to `to`, giving up
// after the connect and stall timeouts, a trickle under minRate, or an overall deadline of both
// plus the message's bytes at minRate. `cancel`, when set, ends the talk at once.
SmtpResult send(const SmtpServer& server, const QString& from, const QStringList& to, const QByteArray& message,
                const std::atomic<bool>* cancel = nullptr);
} // namespace smtp
