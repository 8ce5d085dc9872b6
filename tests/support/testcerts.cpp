/*
 * Makes test certificates by running the openssl tool step by step in one folder. Both authorities
 * sign themselves; then a key and a request for the server are made, and the first authority signs
 * the request. Signing reads files the earlier steps left, so the order matters, and the first
 * failure throws.
 */
#include "tests/support/testcerts.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace {
void openssl(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl " + args.join(' ').toStdString() + ": " + p.readAll().toStdString());
}

void authority(const QString& folder, const QString& name, const QString& subject) {
    openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             folder + "/" + name + ".key", "-out", folder + "/" + name + ".pem", "-days", "30", "-subj", subject,
             "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
}
} // namespace

TestCerts makeTestCerts(const QString& folder) {
    authority(folder, "ca", "/CN=Ruradiz test CA");
    authority(folder, "other-ca", "/CN=Some other CA");
    openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
             folder + "/server.key", "-out", folder + "/server.csr", "-subj", "/CN=127.0.0.1"});
    QFile ext(folder + "/server.ext");
    if (!ext.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write server.ext");
    // TLS clients match an address against the IP entry here, not the name in the subject. The
    // extensions go in at signing, where openssl x509 -req takes them from this file.
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
              "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
    // Flushes the text to disk before openssl reads it.
    ext.close();
    openssl({"x509", "-req", "-in", folder + "/server.csr", "-CA", folder + "/ca.pem", "-CAkey", folder + "/ca.key",
             "-CAcreateserial", "-out", folder + "/server.pem", "-days", "30", "-extfile", folder + "/server.ext"});
    return {folder + "/ca.pem", folder + "/other-ca.pem", folder + "/server.pem", folder + "/server.key"};
}
