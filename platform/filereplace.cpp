#include "platform/filereplace.h"
#include "platform/filereplace_os.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {
bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}
} // namespace

bool replaceFile(const QString& from, const QString& to, const QString& backup, const CopyCheck& check,
                 QString* error) {
    const QFileInfo target(to);
    // The Windows read-only attribute stops a replace there; honour its counterpart here, even for root.
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        return fail(error, QStringLiteral("kurulu dosya salt okunur"));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return fail(error, in.errorString());

    const QString copyName = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    // Copies left by a run that was killed half-way would otherwise stay for good.
    const QDir folder = target.absoluteDir();
    for (const QString& left :
         folder.entryList({copyName + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(left));

    QTemporaryFile copy(folder.filePath(copyName + QLatin1String("XXXXXX")));
    if (!copy.open()) return fail(error, copy.errorString());
    QByteArray buf(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) return fail(error, in.errorString());
        if (n == 0) break;
        if (copy.write(buf.constData(), n) != n) return fail(error, copy.errorString());
        total += n;
    }
    if (!copy.flush()) return fail(error, copy.errorString());
    if (!syncToDisk(copy.handle(), error)) return false;
    if (total != in.size() || copy.size() != total) return fail(error, QStringLiteral("kopya eksik"));
    if (target.exists())
        copy.setPermissions(target.permissions());
    else
        copy.setPermissions(in.permissions());
    copy.close();
    if (check) {
        QString why;
        if (!check(copy.fileName(), &why)) return fail(error, QStringLiteral("kopya doğrulanamadı: ") + why);
    }

    if (!putInPlace(copy.fileName(), to, backup, target.exists(), error)) return false;
    copy.setAutoRemove(false);
    return true;
}
