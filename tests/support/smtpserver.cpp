/*
 * Runs a Python mail server as a child process, handing it a temporary folder from which
 * messages() reads JSON files. For the TLS modes the constructor first makes a test authority and
 * a server certificate with openssl, since start() passes the certificate's path. The port comes
 * back as a printed line and is asked for again by a later start().
 */
#include "tests/support/smtpserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
QString modeName(SmtpTestServer::Mode m) {
    switch (m) {
    case SmtpTestServer::Mode::Plain:
        return QStringLiteral("plain");
    case SmtpTestServer::Mode::StartTls:
        return QStringLiteral("starttls");
    case SmtpTestServer::Mode::Ssl:
        return QStringLiteral("ssl");
    case SmtpTestServer::Mode::Refuse:
        return QStringLiteral("refuse");
    case SmtpTestServer::Mode::Silent:
        return QStringLiteral("silent");
    case SmtpTestServer::Mode::Trickle:
        return QStringLiteral("trickle");
    }
    // Reached only for a value outside the enumeration; with no default in the switch, a compiler
    // can warn of a mode left out.
    return {};
}

// Works in `dir`, so the relative file names in the arguments land there; a failed or overlong
// step throws with openssl's own message.
void run(const QString& program, const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + p.readAllStandardError().toStdString());
}
} // namespace

SmtpTestServer::SmtpTestServer(Mode mode, QString user, QString password)
    : mode(mode), user(std::move(user)), password(std::move(password)) {
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/smtp-XXXXXX"));
    // The folder must outlive this local object; the destructor removes it.
    temp.setAutoRemove(false);
    dir = temp.path();
    QDir().mkpath(dir + QStringLiteral("/mail"));
    if (mode == Mode::StartTls || mode == Mode::Ssl) {
        const QString openssl = QStringLiteral("openssl");
        run(openssl,
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Ruradiz test CA", "-keyout",
             "ca.key", "-out", "ca.pem", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
             "keyUsage=critical,keyCertSign,cRLSign"},
            dir);
        // The server's key and its request, which the authority made above signs below, so the
        // order matters.
        run(openssl,
            {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost", "-keyout", "server.key", "-out",
             "server.csr"},
            dir);
        QFile ext(dir + QStringLiteral("/ext.cnf"));
        if (!ext.open(QIODevice::WriteOnly)) throw std::runtime_error("no ext.cnf");
        // Clients match the host they connect to against these names, so one certificate serves
        // both localhost and 127.0.0.1.
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
        ext.close();
        run(openssl,
            {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days", "2",
             "-extfile", "ext.cnf", "-out", "server.pem"},
            dir);
    }
    start();
}

SmtpTestServer::~SmtpTestServer() {
    // The server goes first, as it works in the folder removed next.
    stop();
    QDir(dir).removeRecursively();
}

QString SmtpTestServer::caFile() const {
    return dir + QStringLiteral("/ca.pem");
}

void SmtpTestServer::start() {
    if (process) return;
    process = std::make_unique<QProcess>();
    QStringList args{QStringLiteral(RURADIZ_SOURCE_DIR "/tests/support/smtpserver.py"), dir + QStringLiteral("/mail"),
                     modeName(mode), QString::number(portNumber)};
    const bool tls = mode == Mode::StartTls || mode == Mode::Ssl;
    // Empty strings hold these two places in the other modes, so user and password keep their
    // positions.
    args << (tls ? dir + QStringLiteral("/server.pem") : QString())
         << (tls ? dir + QStringLiteral("/server.key") : QString());
    if (!user.isEmpty()) args << user << password;
    // Debian's python, which has aiosmtpd; another python3 may come first on the PATH.
    process->start(QStringLiteral("/usr/bin/python3"), args);
    if (!process->waitForStarted(10000)) throw std::runtime_error("the mail server did not start");
    QByteArray line;
    // Gathers output for up to about 20 seconds until a whole line is there, and gives up early
    // once the process has ended with nothing more to read.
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
        process.reset();
        throw std::runtime_error("the mail server did not listen: " + err.toStdString());
    }
    portNumber = quint16(port);
}

void SmtpTestServer::stop() {
    if (!process) return;
    process->kill();
    process->waitForFinished(10000);
    process.reset();
}

std::vector<QJsonObject> SmtpTestServer::messages() const {
    std::vector<QJsonObject> out;
    const QDir mail(dir + QStringLiteral("/mail"));
    // Sorted by file name; a file without a valid JSON object still adds an empty one.
    for (const QString& name : mail.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(mail.filePath(name));
        if (f.open(QIODevice::ReadOnly)) out.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}
