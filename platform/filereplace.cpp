/*
 * Replaces a file by way of a temporary copy: the copy is filled, synced, compared by size, given
 * permissions and closed, then passed to the check and at last to putInPlace. A failure on the way
 * returns early, and the temporary file's destructor then removes the copy.
 */
#include "platform/filereplace.h"
#include "platform/filereplace_os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

Result<> replaceFile(const QString& from, const QString& to, const QString& backup, const CopyCheck& check) {
    const QFileInfo target(to);
    // The Windows read-only attribute stops a replace there; honour its counterpart here, even for root.
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        return failed(QStringLiteral("kurulu dosya salt okunur"));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return failed(in.errorString());

    const QString copyName = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    // Copies left by a run that was killed half-way would otherwise stay for good.
    const QDir folder = target.absoluteDir();
    // The six question marks match what QTemporaryFile puts for XXXXXX: for a target a.exe, a
    // leftover .a.exe.Ab12Cd is removed.
    for (const QString& left :
         folder.entryList({copyName + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(left));

    // Created beside the target so that the later rename stays within one file system.
    QTemporaryFile copy(folder.filePath(copyName + QLatin1String("XXXXXX")));
    if (!copy.open()) return failed(copy.errorString());
    QByteArray buf(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) return failed(in.errorString());
        if (n == 0) break;
        if (copy.write(buf.constData(), n) != n) return failed(copy.errorString());
        total += n;
    }
    if (!copy.flush()) return failed(copy.errorString());
    if (const Result<> synced = syncToDisk(copy.handle()); !synced) return synced;
    // The bytes read, the source's size and the copy's size must agree before the copy may go
    // further.
    if (total != in.size() || copy.size() != total) return failed(QStringLiteral("kopya eksik"));
    if (target.exists())
        copy.setPermissions(target.permissions());
    else
        copy.setPermissions(in.permissions());
    copy.close();
    if (check) {
        if (const Result<> checked = check(copy.fileName()); !checked)
            return failed(QStringLiteral("kopya doğrulanamadı: ") + checked.error().text);
    }

    if (const Result<> placed = putInPlace(copy.fileName(), to, backup, target.exists()); !placed) return placed;
    // The copy now bears the target's name, so the destructor has nothing left to remove.
    copy.setAutoRemove(false);
    return {};
}
