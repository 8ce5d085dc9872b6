#pragma once

#include "config/result.h"

#include <QString>
#include <QStringList>

struct CommandLine {
    QString root;
    QString job; // empty: the resident program
    bool help = false;
    bool version = false;        // --version
    bool setServiceCode = false; // --set-service-code: the code comes from standard input
    int historyDays = 0;         // --history [DAYS]: the days of history shown; 0 when not asked
    bool restoreTest = false;    // --restore-test [COMPANY]
    QString restoreCompany;      // its COMPANY: a company name or database; empty: every marked one
    QString restoreFile;         // --restore FILE DATABASE
    QString restoreDatabase;
    bool json = false;     // --json, with --history: one JSON object
    bool mailTest = false; // --mail-test: one message to the [mail] recipients

    // No command given: the resident program starts.
    bool residentStart() const {
        return job.isEmpty() && !help && !version && !setServiceCode && historyDays <= 0 && !restoreTest &&
               restoreFile.isEmpty() && !mailTest;
    }

    // A usage error is the Failure, unless --help or --version came before it: those are answered.
    static Result<CommandLine> parse(const QStringList& args);
    static QString usage();
    static QString versionLine();
};
