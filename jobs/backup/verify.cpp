#include "jobs/backup/verify.h"

#include "jobs/assistant.h"
#include "jobs/backup/zip.h"
#include "platform/archiver.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <memory>
#include <vector>

namespace {

// The first line the program wrote to its error output, for the activity line.
QString firstErrorLine(QProcess& p) {
    const QString text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return text.section(QLatin1Char('\n'), 0, 0);
}

// Started at once, so the programs read the file while the archive is read back.
std::vector<std::unique_ptr<QProcess>> startPrograms(const QList<QStringList>& programs, const QString& path,
                                                     QString* error) {
    std::vector<std::unique_ptr<QProcess>> started;
    for (const QStringList& args : programs) {
        const QString program = QStandardPaths::findExecutable(args.front());
        if (program.isEmpty()) {
            *error = args.front() + QStringLiteral(" bulunamadı");
            break;
        }
        auto p = std::make_unique<QProcess>();
        p->setProgram(program);
        p->setArguments(args.mid(1) << path);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardInputFile(QProcess::nullDevice());
        p->start();
        started.push_back(std::move(p));
    }
    return started;
}

QString finish(QProcess& p) {
    if (!p.waitForFinished(-1) && p.error() == QProcess::FailedToStart)
        return p.program() + QStringLiteral(": ") + p.errorString();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = firstErrorLine(p);
        return QFileInfo(p.program()).fileName() + QStringLiteral(": ") +
               (why.isEmpty() ? QStringLiteral("çıkış kodu %1").arg(p.exitCode()) : why);
    }
    return QString();
}

QString runStatement(Connection& server, const QString& statement, const QString& path) {
    QSqlQuery q(server.db());
    q.setForwardOnly(true);
    if (!q.prepare(statement)) return toDbError(q.lastError()).message;
    q.addBindValue(path);
    if (!q.exec()) return toDbError(q.lastError()).message;
    // A statement may report a fault in a later result.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid()) return toDbError(q.lastError()).message;
    return QString();
}

} // namespace

QString verifyArchivedBackup(Connection& server, const QString& backupPath, const QString& archivePath) {
    const Dialect::BackupCheck check = Dialect::of(server.db()).backupCheck();
    QString error;
    auto programs = startPrograms(check.programs, backupPath, &error);
    if (error.isEmpty()) error = compareArchived(archivePath, backupPath);
    for (auto& p : programs) {
        const QString why = finish(*p);
        if (error.isEmpty()) error = why;
    }
    if (error.isEmpty() && !check.statement.isEmpty()) error = runStatement(server, check.statement, backupPath);
    return error;
}

QString verifyArchivedBackup(Assistant& a, const QString& backupPath) {
    try {
        const std::unique_ptr<Connection> server = a.openOdbc(QStringLiteral("tervansys"));
        return verifyArchivedBackup(*server, backupPath, archivePathOf(backupPath));
    } catch (const DbError& e) {
        return e.message;
    }
}

void noteVerified(Assistant& a, const QString& backupPath, std::optional<bool> verified) {
    try {
        const std::unique_ptr<Connection> c = a.openOdbc(QStringLiteral("tervansys"));
        QSqlQuery q(c->db());
        const QString value = verified ? QString::number(*verified ? 1 : 0) : QStringLiteral("NULL");
        if (q.prepare(QStringLiteral("UPDATE backups SET dogrulandi = %1 WHERE dosya = ?").arg(value))) {
            q.addBindValue(backupPath);
            q.exec();
        }
    } catch (const DbError&) {
        // Not examined, as any plain statement's outcome.
    }
}
