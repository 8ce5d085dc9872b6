#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
    QString root;
    QString job; // empty: the resident program
    bool help = false;
    bool version = false;        // --version
    bool setServiceCode = false; // --set-service-code: the code comes from standard input
    QString error;               // a usage error

    static CommandLine parse(const QStringList& args);
    static QString usage();
    static QString versionLine();
};
