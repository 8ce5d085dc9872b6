/*
 * Checks a finished backup against its archive and by the server's own means, and records the
 * outcome. The overload taking a JobContext opens the connection and derives the archive path for
 * the other one. That one starts the dialect's programs, compares the archive while they run,
 * waits for them, and sends the dialect's statement only if everything before it held. The first
 * failure is the one returned. noteVerified is a separate step for the caller, on a connection of
 * its own.
 */
#include "jobs/backup/verify.h"

#include "jobs/backup/statements.h"
#include "jobs/backup/zip.h"
#include "jobs/jobcontext.h"
#include "platform/archiver.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace {

// The first line the program wrote to its error output, for the activity line.
QString firstErrorLine(QProcess& p) {
    // Trimming comes first, so leading blank lines do not leave the first line empty.
    const QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The programs that started, at once, so they read the file while the archive is read back; a
// program that cannot be found stops the starting and is the failure.
struct Started {
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> programs;
    Result<> missing;
};

Started startPrograms(const QList<QStringList>& programs, const QString& path) {
    Started started;
    for (const QStringList& args : programs) {
        // Each list must name its program first; an empty one has no front.
        const QString program = QStandardPaths::findExecutable(args.front());
        if (program.isEmpty()) {
            started.missing = failed(args.front() + QStringLiteral(" bulunamadı"));
            break;
        }
        auto p = std::make_unique<QProcess>();
        p->setProgram(program);
        // The backup path goes last, after the dialect's own arguments.
        p->setArguments(args.mid(1) << path);
        // Output is dropped so that it does not pile up in memory, and a program that reads input
        // meets its end at once. Error output stays readable for firstErrorLine.
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardInputFile(QProcess::nullDevice());
        // Returns before the launch is certain; a failed launch comes to light in finish.
        p->start();
        started.programs.push_back(std::move(p));
    }
    return started;
}

Result<> finish(QProcess& p) {
    // The wait has no time limit. It also returns false for a process that has already ended, so
    // false counts as a failure only together with FailedToStart.
    if (!p.waitForFinished(-1) && p.error() == QProcess::FailedToStart)
        return failed(p.program() + QStringLiteral(": ") + p.errorString());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = firstErrorLine(p);
        return failed(QFileInfo(p.program()).fileName() + QStringLiteral(": ") +
                      (why.isEmpty() ? QStringLiteral("çıkış kodu %1").arg(p.exitCode()) : why));
    }
    return {};
}

Result<> runStatement(Connection& server, const QString& statement, const QString& path) {
    ServerQuery q(server.db());
    q.setForwardOnly(true);
    if (!q.prepare(statement)) return failed(toDbError(q.lastError()).message);
    // The statement must carry one mark, which takes the backup path.
    q.addBindValue(path);
    if (!q.exec()) return failed(toDbError(q.lastError()).message);
    // A statement may report a fault in a later result.
    if (!q.drain()) return failed(toDbError(q.lastError()).message);
    return {};
}

Result<> archiveHolds(const QString& archivePath, const QString& backupPath) {
    if (const Result<> same = compareArchived(archivePath, backupPath); !same) return same;
    return {};
}

} // namespace

Result<> verifyArchivedBackup(Connection& server, const QString& backupPath, const QString& archivePath) {
    const Dialect::BackupCheck check = Dialect::of(server.db()).backupCheck();
    Started started = startPrograms(check.programs, backupPath);
    // The first failure tells; every started program is waited for all the same.
    Result<> verdict = started.missing;
    // Skipped when a program was not found, since the verdict is then already settled.
    if (verdict) verdict = archiveHolds(archivePath, backupPath);
    // Destroying a running QProcess kills it, so each is waited for before `started` goes.
    for (auto& p : started.programs) {
        const Result<> ended = finish(*p);
        // Replaces the verdict only while it is still good, so a later failure does not hide an
        // earlier one.
        if (verdict) verdict = ended;
    }
    // A dialect with no check statement leaves this text empty, and the verdict then rests on the
    // archive and the programs.
    if (verdict && !check.statement.isEmpty()) verdict = runStatement(server, check.statement, backupPath);
    return verdict;
}

// Needs the archive written and the .bak still in place, as the comparison reads both; yedekle
// removes the .bak only afterwards.
Result<> verifyArchivedBackup(const JobContext& c, const QString& backupPath) {
    const Result<std::unique_ptr<Connection>> server = attempt([&] { return c.openOdbc(QStringLiteral("tervansys")); });
    if (!server) return std::unexpected(server.error());
    return verifyArchivedBackup(**server, backupPath, archivePathOf(backupPath));
}

void noteVerified(const JobContext& c, const QString& backupPath, std::optional<bool> verified) {
    // Not examined, as any plain statement's outcome.
    (void)attempt([&] {
        const std::unique_ptr<Connection> connection = c.openOdbc(QStringLiteral("tervansys"));
        ServerQuery q(connection->db());
        // The update finds its row by the exact path, so the row must be written first; with no
        // such row nothing changes.
        if (q.prepare(verifiedNote(verified))) {
            q.addBindValue(backupPath);
            q.exec();
        }
    });
}
