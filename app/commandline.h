#pragma once

#include <QString>
#include <QStringList>

struct CommandLine {
    QString root;
    QString job;  // empty: the resident program
    bool help = false;
    QString error; // a usage error

    static CommandLine parse(const QStringList& args);
    static QString usage();
};
