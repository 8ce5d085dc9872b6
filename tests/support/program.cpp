/*
 * Starts the built program, feeds it its input and gathers the exit code and both outputs;
 * programEnded also serves a process the caller started itself.
 */
#include "tests/support/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

ProgramRun runProgram(const QStringList& args, int timeoutMs, const QProcessEnvironment& env, const QByteArray& input) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RURADIZ_EXE), args);
    p.write(input);
    // The program sees the end of its input only now; one that reads to the end would otherwise
    // wait until the timeout.
    p.closeWriteChannel();
    return programEnded(p, timeoutMs);
}

ProgramRun programEnded(QProcess& p, int timeoutMs) {
    ProgramRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

void copyStationRoot(const QString& stationDir, const QString& root) {
    for (const char* rel : {"TervanSQL/giris.ini", "TervanSQL/Database/tervansys.mdf", "TervanVizedar/ruradiz.ini"}) {
        const QString to = root + QLatin1Char('/') + QLatin1String(rel);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy refuses to overwrite, so an older copy must go first.
        QFile::remove(to);
        QFile::copy(stationDir + QLatin1Char('/') + QLatin1String(rel), to);
    }
}
