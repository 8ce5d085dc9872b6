#pragma once

#include <QString>

// A certificate authority of the tests and a server certificate it signed for 127.0.0.1 and
// localhost, plus an unrelated authority, as PEM files made by openssl in `folder`.
struct TestCerts {
    QString caFile;      // the authority that signed the server's certificate
    QString otherCaFile; // an authority that did not
    QString certFile;    // the server's certificate
    QString keyFile;     // its key
};

// Throws when openssl fails.
TestCerts makeTestCerts(const QString& folder);
