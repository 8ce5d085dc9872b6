#include "jobs/backup/retire.h"

#include "jobs/backup/yedekle.h"
#include "jobs/backup/zip.h"
#include "jobs/jobcontext.h"
#include "vcxler/localset.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {
// The day of a name of the form database_Y_M_D.bak, invalid for any other name.
QDate dayOfName(const QString& name, const QString& database) {
    const QString prefix = database + QLatin1Char('_');
    if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".bak"))) return QDate();
    const QStringList parts = name.mid(prefix.size(), name.size() - prefix.size() - 4).split(QLatin1Char('_'));
    if (parts.size() != 3) return QDate();
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        // Plain decimal, as the program writes them: no sign, no leading zero, no blank.
        if (!ok || parts[i] != QString::number(numbers[i])) return QDate();
    }
    return QDate(numbers[0], numbers[1], numbers[2]);
}

// A plain file of the program's: removed; anything else under its name stays.
bool plainFile(const QString& path) {
    const QFileInfo f(path);
    return !f.isSymLink() && f.isFile();
}
} // namespace

std::vector<MadeBackup> madeBackups(const LocalSet& backups, const QString& folder, const QString& database) {
    std::vector<MadeBackup> out;
    const int db = backups.column(QStringLiteral("db"));
    const int file = backups.column(QStringLiteral("dosya"));
    int verified = backups.column(QStringLiteral("dogrulandi"));
    if (verified < 0) verified = backups.column(QStringLiteral("verified"));
    if (db < 0 || file < 0) return out;
    QSet<QString> seen;
    for (int r = 0; r < backups.recordCount(); ++r) {
        if (LocalSet::textOf(backups.at(r, db)) != database) continue;
        const QString path = LocalSet::textOf(backups.at(r, file));
        const QString name = path.mid(folder.size());
        // The folder as the run glues it, then a name of this database's form and nothing more.
        if (!path.startsWith(folder) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) continue;
        const QDate day = dayOfName(name, database);
        if (!day.isValid() || backupFilePath(folder, database, day) != path) continue;
        const bool ok = verified >= 0 && !backups.isNullAt(r, verified) && LocalSet::logicalOf(backups.at(r, verified));
        if (seen.contains(path)) {
            // One file listed twice: verified when any row says so.
            for (MadeBackup& b : out)
                if (b.path == path) b.verified = b.verified || ok;
            continue;
        }
        seen.insert(path);
        out.push_back({path, day, ok});
    }
    std::sort(out.begin(), out.end(), [](const MadeBackup& a, const MadeBackup& b) { return a.day > b.day; });
    return out;
}

bool retireBackups(JobContext& c, const LocalSet& backups, const QString& folder, const QString& database) {
    const int keepDays = c.install.keepDays;
    if (keepDays <= 0) return true;
    const QDate today = c.clock.now().date();
    bool ok = true;
    int kept = 0, removed = 0;
    for (const MadeBackup& b : madeBackups(backups, folder, database)) {
        const QString archive = archivePathOf(b.path);
        const bool there = plainFile(b.path) || plainFile(archive);
        // The newest verified backups stay whatever their age; only those still there count.
        if (b.verified && there && kept < c.install.keepMin) {
            ++kept;
            continue;
        }
        if (b.day.daysTo(today) < keepDays || !there) continue;
        bool gone = false;
        for (const QString& path : {b.path, archive}) {
            if (!plainFile(path)) continue;
            QFile f(path);
            if (f.remove()) {
                gone = true;
            } else {
                c.activityLog().add(
                    dayLine(Activity::Kind::Error, c.clock.now(),
                            shownPath(path) + QStringLiteral(" eski yedek silinemedi: ") + f.errorString(), database));
                ok = false;
            }
        }
        removed += gone;
    }
    if (removed > 0)
        c.activityLog().add(dayLine(Activity::Kind::Information, c.clock.now(),
                                    QStringLiteral("%1: saklama süresi (%2 gün) geçen %3 eski yedek silindi.")
                                        .arg(database)
                                        .arg(keepDays)
                                        .arg(removed),
                                    database));
    return ok;
}
