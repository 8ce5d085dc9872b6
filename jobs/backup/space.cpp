/*
 * Decides whether a volume can take a backup and its archive together, and words the refusal when
 * it cannot. The caller first gets the previous archive from lastArchive and hands it to
 * backupRoom, which asks the server for the database size and the volume for its free bytes, then
 * scales the size by that archive's ratio. noRoomText turns the figures into a line, and
 * noRoomPart finds that text again through the constant both share.
 */
#include "jobs/backup/space.h"

#include "jobs/backup/zip.h"
#include "jobs/jobcontext.h"
#include "platform/archiver.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"
#include "vcxler/failure.h"
#include "vcxler/localset.h"
#include "vcxler/serverquery.h"

#include <QFileInfo>
#include <QSqlError>
#include <QStorageInfo>

namespace {
const QString noRoom = QStringLiteral(" yedeği için yer yok: gereken ~");

Result<qint64> databaseSize(const JobContext& c, const QString& database) {
    // Each normal way out of the lambda replaces this placeholder. An error caught by attempt
    // leaves through `asked` instead, so the two kinds of failure stay apart.
    Result<qint64> size = failed(QString());
    const Result<> asked = attempt([&] {
        const std::unique_ptr<Connection> connection = c.openOdbc(database);
        ServerQuery q(connection->db());
        q.setForwardOnly(true);
        if (!q.exec(Dialect::of(connection->db()).databaseSize()) || !q.next()) {
            size = failed(toDbError(q.lastError()).message);
            return;
        }
        bool ok = false;
        const qint64 bytes = q.value(0).toLongLong(&ok);
        // A value that is no number, or is negative, becomes a failure; zero passes as a size.
        size = ok && bytes >= 0 ? Result<qint64>(bytes) : failed(QStringLiteral("sunucu veritabanı boyutunu vermedi"));
    });
    if (!asked) return std::unexpected(asked.error());
    return size;
}
} // namespace

Result<BackupRoom> backupRoom(const JobContext& c, const QString& database, const QString& dir,
                              const QString& lastArchive) {
    const Result<qint64> size = databaseSize(c, database);
    if (!size) return std::unexpected(size.error());
    QStorageInfo volume(dir);
    volume.refresh();
    if (!volume.isValid() || !volume.isReady()) return failed(dir + QStringLiteral(": boş yer okunamadı"));

    qint64 archive = *size;
    if (!lastArchive.isEmpty()) {
        // With a size of 1000 and a last archive of 300 bytes holding 1200, the new archive is put
        // at 1000 * 300 / 1200 + 1 = 251, so 1251 are needed. The + 1 makes up for the cut
        // fraction, and the doubles keep the product from overflowing.
        const qint64 packed = QFileInfo(lastArchive).size();
        const qint64 plain = archivedSize(lastArchive);
        // A share above one (a backup that does not pack) counts as it is.
        if (plain > 0 && packed > 0) archive = qint64(double(*size) * double(packed) / double(plain)) + 1;
    }
    return BackupRoom{.needed = *size + archive, .free = volume.bytesAvailable()};
}

QString lastArchive(const LocalSet& backups, const QString& database) {
    const int db = backups.column(QStringLiteral("db"));
    const int date = backups.column(QStringLiteral("tarih"));
    const int file = backups.column(QStringLiteral("dosya"));
    // Without these columns the answer is empty, which makes backupRoom count the archive at the
    // full database size.
    if (db < 0 || date < 0 || file < 0) return QString();
    QString newest;
    QDateTime newestAt;
    for (int r = 0; r < backups.recordCount(); ++r) {
        if (LocalSet::textOf(backups.at(r, db)) != database) continue;
        const QString path = LocalSet::textOf(backups.at(r, file));
        const QDateTime when = LocalSet::dateTimeOf(backups.at(r, date));
        // Rows outlive their files, so one whose archive is gone is passed over.
        if (path.size() <= 4 || !QFileInfo(archivePathOf(path)).isFile()) continue;
        // On equal dates the later row wins. The first match is taken whatever its date, as
        // newestAt is not yet valid.
        if (newest.isEmpty() || when >= newestAt) newest = archivePathOf(path), newestAt = when;
    }
    return newest;
}

QString gigabytes(qint64 bytes, bool roundUp) {
    constexpr qint64 gib = qint64(1) << 30;
    // Scaling before dividing keeps one decimal in whole numbers: 157286400 bytes (150 MiB) give
    // 1,46 tenths, shown as 0,2 rounded up and 0,1 rounded down. The product fits for sizes below
    // about 9.2e17 bytes.
    const qint64 scaled = bytes * 10;
    const qint64 tenths = roundUp ? (scaled + gib - 1) / gib : scaled / gib;
    return QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
}

QString noRoomText(const QString& database, const BackupRoom& room) {
    return database + noRoom + gigabytes(room.needed, true) + QStringLiteral(" GB, boş ") +
           gigabytes(room.free, false) + QStringLiteral(" GB.");
}

QString noRoomPart(const QString& line) {
    const qsizetype at = line.indexOf(noRoom);
    if (at < 0) return QString();
    // The database name runs back to the date's "] ".
    const qsizetype start = line.lastIndexOf(QStringLiteral("] "), at);
    // "[01/02/2026] ABC_2026 yedeği..." is cut two characters past the bracket, at the A; a line
    // without a date is returned from its start.
    return line.mid(start < 0 ? 0 : start + 2);
}
