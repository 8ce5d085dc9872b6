#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the built program to its end, `input` on its standard input (closed after it).
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runProgram(const QStringList& args, int timeoutMs = 120000,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                      const QByteArray& input = {});

class QProcess;
// The end of a started program, killed past the bound; exit code -1 when it did not end by itself.
ProgramRun programEnded(QProcess& p, int timeoutMs);

// Copies a station's fixed files (giris.ini, tervansys.mdf, the installation settings) into a new
// root, so a test can spoil them without touching the station.
void copyStationRoot(const QString& stationDir, const QString& root);
