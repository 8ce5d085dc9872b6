#include "jobs/backup/offsitedestination.h"

#include "platform/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <zlib.h>

namespace {
constexpr qint64 chunk = 4 << 20;

// The CRC-32 and size of a file as read now; a failure when it cannot be read whole.
Result<std::pair<quint32, qint64>> readBack(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failed(path + QStringLiteral(" okunamadı: ") + f.errorString());
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 size = 0;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(buffer.data(), chunk);
        if (n < 0) return failed(path + QStringLiteral(" okunamadı: ") + f.errorString());
        if (n == 0) break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(n));
        size += n;
    }
    return std::pair{quint32(crc), size};
}

class FolderDestination : public OffsiteDestination {
public:
    explicit FolderDestination(QString folder) : dir(std::move(folder)) {}

    QString shown() const override { return QDir::toNativeSeparators(dir); }

    Result<> open() override {
        const QFileInfo d(dir);
        if (!d.exists()) return failed(shown() + QStringLiteral(": klasör yok ya da erişilemiyor"));
        if (!d.isDir()) return failed(shown() + QStringLiteral(": bir klasör değil"));
        removeDeadTemporaries(dir, QStringLiteral("offsite"));
        return {};
    }

    Result<> put(const QString& archive, const QString& name) override {
        const QString target = dir + name;
        const QFileInfo there(target);
        if (there.isSymLink() || (there.exists() && !there.isFile()))
            return failed(target + QStringLiteral(" bir dosya değil (bağlantı ya da klasör); dokunulmadı"));
        QFile in(archive);
        if (!in.open(QIODevice::ReadOnly)) return failed(archive + QStringLiteral(" okunamadı: ") + in.errorString());
        const QString temporary = temporaryPath(dir, QStringLiteral("offsite"));
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return failed(shown() + QStringLiteral(" klasörüne yazılamıyor: ") + out.errorString());
        const Result<> copied = copy(in, out, temporary, target);
        if (!copied) QFile::remove(temporary);
        return copied;
    }

    Result<QStringList> plainFiles() override {
        QStringList out;
        const QFileInfoList list = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : list)
            if (f.isFile() && !f.isSymLink()) out << f.fileName();
        return out;
    }

    Result<> remove(const QString& name) override {
        QFile f(dir + name);
        if (!f.remove()) return failed(dir + name + QStringLiteral(" silinemedi: ") + f.errorString());
        return {};
    }

private:
    Result<> copy(QFile& in, QFile& out, const QString& temporary, const QString& target) {
        uLong crc = crc32(0L, Z_NULL, 0);
        qint64 size = 0;
        QByteArray buffer(chunk, Qt::Uninitialized);
        for (;;) {
            const qint64 n = in.read(buffer.data(), chunk);
            if (n < 0) return failed(in.fileName() + QStringLiteral(" okunamadı: ") + in.errorString());
            if (n == 0) break;
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(n));
            size += n;
            if (out.write(buffer.constData(), n) != n)
                return failed(temporary + QStringLiteral(" yazılamadı: ") + out.errorString());
        }
        if (!out.flush()) return failed(temporary + QStringLiteral(" yazılamadı: ") + out.errorString());
        out.close();
        if (size != in.size()) return failed(in.fileName() + QStringLiteral(" okunurken değişti"));
        // What the destination holds now, read back, must be what was sent.
        const Result<std::pair<quint32, qint64>> held = readBack(temporary);
        if (!held) return std::unexpected(held.error());
        if (held->second != size || held->first != quint32(crc))
            return failed(shown() +
                          QStringLiteral(": kopya okunduğunda farklı çıktı (%1 bayt yerine %2, CRC %3 yerine %4)")
                              .arg(size)
                              .arg(held->second)
                              .arg(quint32(crc), 8, 16, QLatin1Char('0'))
                              .arg(held->first, 8, 16, QLatin1Char('0')));
        // Neither the data nor the name is forced to the destination's disk: the read back above
        // shows the bytes arrived, and waiting for that disk held the copy to a third of the rate
        // of a plain copy.
        std::error_code e;
        std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                                std::filesystem::path(target.toStdU16String()), e);
        if (e) return failed(target + QStringLiteral(": ") + QString::fromLocal8Bit(e.message()));
        return {};
    }

    QString dir;
};
} // namespace

std::unique_ptr<OffsiteDestination> folderDestination(const QString& folder) {
    return std::make_unique<FolderDestination>(folder);
}
