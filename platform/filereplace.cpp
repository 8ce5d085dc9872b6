#include "platform/filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

#ifndef Q_OS_WIN
QString sysError() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#endif
} // namespace

bool replaceFile(const QString& from, const QString& to, const QString& backup, const CopyCheck& check,
                 QString* error) {
    const QFileInfo target(to);
    // The Windows read-only attribute stops a replace there; honour its counterpart here, even for root.
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        return fail(error, QStringLiteral("kurulu dosya salt okunur"));
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, in.errorString());

    QTemporaryFile copy(target.absolutePath() + QLatin1String("/.") + target.fileName() + QLatin1String(".XXXXXX"));
    if (!copy.open())
        return fail(error, copy.errorString());
    QByteArray buf(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0)
            return fail(error, in.errorString());
        if (n == 0)
            break;
        if (copy.write(buf.constData(), n) != n)
            return fail(error, copy.errorString());
        total += n;
    }
    if (!copy.flush())
        return fail(error, copy.errorString());
#ifdef Q_OS_WIN
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(copy.handle()))))
        return fail(error, QStringLiteral("diske yazılamadı"));
#else
    if (::fsync(copy.handle()) != 0)
        return fail(error, sysError());
#endif
    if (total != in.size() || copy.size() != total)
        return fail(error, QStringLiteral("kopya eksik"));
    if (target.exists())
        copy.setPermissions(target.permissions());
    else
        copy.setPermissions(in.permissions());
    copy.close();
    if (check) {
        QString why;
        if (!check(copy.fileName(), &why))
            return fail(error, QStringLiteral("kopya doğrulanamadı: ") + why);
    }

#ifdef Q_OS_WIN
    const std::wstring copyW = QDir::toNativeSeparators(copy.fileName()).toStdWString();
    const std::wstring toW = QDir::toNativeSeparators(to).toStdWString();
    const std::wstring backupW = QDir::toNativeSeparators(backup).toStdWString();
    BOOL ok;
    if (target.exists()) {
        QFile::remove(backup);
        ok = ReplaceFileW(toW.c_str(), copyW.c_str(), backupW.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                          nullptr);
    } else {
        ok = MoveFileExW(copyW.c_str(), toW.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (!ok)
        return fail(error, QStringLiteral("yerine konamadı (hata %1)").arg(GetLastError()));
#else
    if (target.exists()) {
        // A second name for the old file costs no space, so a full disk cannot lose the rollback.
        const QByteArray link = QFile::encodeName(backup + QLatin1String(".tmp"));
        ::unlink(link.constData());
        if (::link(QFile::encodeName(to).constData(), link.constData()) != 0)
            return fail(error, QStringLiteral("önceki sürüm saklanamadı: ") + sysError());
        if (::rename(link.constData(), QFile::encodeName(backup).constData()) != 0) {
            const QString why = sysError();
            ::unlink(link.constData());
            return fail(error, QStringLiteral("önceki sürüm saklanamadı: ") + why);
        }
    }
    if (::rename(QFile::encodeName(copy.fileName()).constData(), QFile::encodeName(to).constData()) != 0)
        return fail(error, QStringLiteral("yerine konamadı: ") + sysError());
    syncFolder(target.absolutePath());
#endif
    copy.setAutoRemove(false);
    return true;
}
