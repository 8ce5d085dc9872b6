/*
 * Works out, for the companies marked for backup, when each was last backed up and when that last
 * went well. The firmalar rows give one entry each, with the database name built from firma and
 * tarih; the backup rows are then matched to the entries by that name. One pass in whatever row
 * order is enough, because a row never moves an entry's dates back.
 */
#include "jobs/history/backupstate.h"

#include "config/connectiontext.h"
#include "jobs/backup/zip.h"
#include "jobs/jobcontext.h"
#include "jobs/systemtables.h"
#include "vcxler/localset.h"

#include <QFileInfo>

namespace {
// The verification column, when the table has one.
QString verifiedColumn(const LocalSet& backups) {
    // The first name found wins when a table has both.
    for (const char* name : {"verified", "dogrulandi"})
        if (backups.hasField(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QString();
}
} // namespace

std::vector<CompanyBackup> companyBackups(const LocalSet& firmalar, const LocalSet& backups) {
    std::vector<CompanyBackup> out;
    const int firma = firmalar.column(QStringLiteral("firma"));
    const int tarih = firmalar.column(QStringLiteral("tarih"));
    const int yedek = firmalar.column(QStringLiteral("yedek"));
    if (firma < 0 || tarih < 0 || yedek < 0) return out;
    for (int r = 0; r < firmalar.recordCount(); ++r) {
        const QString name = LocalSet::textOf(firmalar.at(r, firma));
        if (!LocalSet::logicalOf(firmalar.at(r, yedek)) || name == QLatin1String("Tervan")) continue;
        CompanyBackup c;
        c.firma = name;
        c.database = companyDatabase(name, LocalSet::numberOf(firmalar.at(r, tarih)).toLongLong());
        out.push_back(c);
    }

    const int db = backups.column(QStringLiteral("db"));
    const int date = backups.column(QStringLiteral("tarih"));
    const int file = backups.column(QStringLiteral("dosya"));
    const QString verifiedName = verifiedColumn(backups);
    const int verified = verifiedName.isEmpty() ? -1 : backups.column(verifiedName);
    // Without these columns the companies still come back, just with no backup known.
    if (db < 0 || date < 0 || file < 0) return out;
    for (int r = 0; r < backups.recordCount(); ++r) {
        const QString rowDb = LocalSet::textOf(backups.at(r, db));
        const QDateTime when = LocalSet::dateTimeOf(backups.at(r, date));
        if (!when.isValid()) continue;
        for (CompanyBackup& c : out) {
            if (c.database != rowDb) continue;
            const QString path = LocalSet::textOf(backups.at(r, file));
            // With keep_bak=0 the verified archive is all that stays of the backup.
            QFileInfo info(path);
            if (!info.isFile() && path.endsWith(QLatin1String(".bak"))) info = QFileInfo(archivePathOf(path));
            const qint64 size = info.isFile() ? info.size() : -1;
            std::optional<bool> ok;
            // Left empty when the column is absent or null, which means unknown rather than
            // failed.
            if (verified >= 0 && !backups.isNullAt(r, verified)) ok = LocalSet::logicalOf(backups.at(r, verified));
            // At equal times the later row wins.
            if (!c.last.isValid() || when >= c.last) {
                c.last = when;
                c.lastFile = path;
                c.lastSize = size;
                c.lastVerified = ok;
            }
            // An empty ok also passes ok != false, so only a recorded failure or a missing or
            // empty file bars a row. If Monday's backup is good and Tuesday's failed verification,
            // last is Tuesday and lastGood stays Monday.
            if (size > 0 && ok != false && (!c.lastGood.isValid() || when.date() > c.lastGood))
                c.lastGood = when.date();
        }
    }
    return out;
}
