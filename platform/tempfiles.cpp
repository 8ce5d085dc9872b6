/*
 * Names, clears and installs temporary files that sit beside the file they will become. The
 * process id written into each name is what both removers read back to decide whether the owner
 * still runs, so the name built in temporaryPath and their parsing must change together.
 * replaceFile ends a file's life under its temporary name by renaming it into place.
 */
#include "platform/tempfiles.h"

#include "platform/durable.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace {
QString prefix(const QString& kind) {
    return QStringLiteral(".ruradiz-") + kind + QLatin1Char('-');
}

bool nothingThere(const QString& path) {
    const QFileInfo f(path);
    // exists() follows a link and says false for a dangling one, so links are asked for
    // separately.
    return !f.exists() && !f.isSymLink();
}

std::filesystem::path fsPath(const QString& p) {
    return std::filesystem::path(p.toStdU16String());
}
} // namespace

QString temporaryPath(const QString& folder, const QString& kind) {
    const QString base = folder + QLatin1Char('/') + prefix(kind) +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-');
    for (;;) {
        QString path = base + QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 36);
        if (nothingThere(path)) return path;
    }
}

void removeDeadTemporaries(const QString& folder, const QString& kind) {
    const QString start = prefix(kind);
    const QFileInfoList entries =
        QDir(folder).entryInfoList({start + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo& f : entries) {
        const QString rest = f.fileName().mid(start.size());
        bool ok = false;
        // For kind "zip", ".ruradiz-zip-412-k3f" leaves "412-k3f" and so pid 412. A file of kind
        // "zip-x" also matches the pattern but yields "x", which is no number, and stays.
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid == QCoreApplication::applicationPid() || processAlive(pid)) continue;
        QFile::remove(f.filePath());
    }
}

void removeProgramTemporaries(const QString& folder, bool ownToo) {
    const QString start = QStringLiteral(".ruradiz-");
    const QFileInfoList entries =
        QDir(folder).entryInfoList({start + QLatin1Char('*')}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo& f : entries) {
        // .ruradiz-<kind>-<pid>-<random>
        const QStringList parts = f.fileName().mid(start.size()).split(QLatin1Char('-'));
        if (parts.size() < 3) continue;
        bool ok = false;
        // The pid is counted from the end because a kind may contain dashes: "a-b-412-k3f" splits
        // into four parts, and the third is taken.
        const qint64 pid = parts.at(parts.size() - 2).toLongLong(&ok);
        if (!ok) continue;
        if (pid == QCoreApplication::applicationPid() ? !ownToo : processAlive(pid)) continue;
        QFile::remove(f.filePath());
    }
}

Result<> replaceFile(const QString& from, const QString& to) {
    std::error_code e;
    syncFile(from);
    std::filesystem::rename(fsPath(from), fsPath(to), e);
    if (e) return failed(to + QStringLiteral(": ") + QString::fromLocal8Bit(e.message()));
    syncFolder(QFileInfo(to).absolutePath());
    return {};
}
