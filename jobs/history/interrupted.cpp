/*
 * Keeps a flag record on disk while a job runs and turns records left behind into reported
 * failures. RunMark writes the record when built and removes it when destroyed, so one that
 * outlives its mark tells of a run cut off. recoverInterruptedRuns reports and removes those
 * records, then recovers the online flags and clears temporaries from the backup folder.
 */
#include "jobs/history/interrupted.h"

#include "jobs/activity.h"
#include "jobs/flagrecord.h"
#include "jobs/history/history.h"
#include "jobs/jobcontext.h"
#include "jobs/onlineflag.h"
#include "jobs/systemtables.h"
#include "platform/tempfiles.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace {
const QString prefix = QStringLiteral("run-");

QString markKey(const QString& job) {
    // Job names are plain lowercase words of the job table.
    return prefix + job;
}

// The marks this process keeps.
QMutex heldLock;
// Guarded by heldLock; it lets a second mark of the same job see that the record is already kept.
QSet<QString> held;
} // namespace

RunMark::RunMark(const JobContext& c, const QString& job) : c(c), key(markKey(job)) {
    {
        QMutexLocker lock(&heldLock);
        // `own` stays false here, so this mark's destructor leaves the first mark's record and key
        // alone.
        if (held.contains(key)) return;
        held.insert(key);
        own = true;
    }
    writeFlagRecord(c.paths, key,
                    {{QStringLiteral("job"), job}, {QStringLiteral("started"), c.clock.now().toString(Qt::ISODate)}});
}

RunMark::~RunMark() {
    if (!own) return;
    // The record goes before the key is released. The other way round, a new mark on another
    // thread could write its record and lose it here.
    removeFlagRecord(c.paths, key);
    QMutexLocker lock(&heldLock);
    held.remove(key);
}

void recoverInterruptedRuns(JobContext& c, SystemTables& t, bool ownToo) {
    if (ownToo) releaseHeldOnlineFlags();
    for (const QString& key : flagRecordKeys(c.paths, prefix)) {
        std::optional<QJsonObject> record = staleFlagRecord(c.paths, key);
        if (!record && ownToo) {
            record = readFlagRecord(c.paths, key);
            // Only a record carrying this process's id is taken over; one of another process still
            // running stays.
            if (record && record->value(QStringLiteral("pid")).toInteger() != QCoreApplication::applicationPid())
                record.reset();
        }
        if (!record) continue;
        QString job = record->value(QStringLiteral("job")).toString();
        // Without a stored name the key supplies it: `run-yedekle` gives `yedekle`.
        if (job.isEmpty()) job = key.mid(prefix.size());
        const QDateTime started =
            QDateTime::fromString(record->value(QStringLiteral("started")).toString(), Qt::ISODate);
        Activity entry = dayLine(Activity::Kind::Error, c.clock.now(),
                                 job + QStringLiteral(" yarıda kesildi") +
                                     (started.isValid() ? QStringLiteral(" (başlangıç: ") +
                                                              started.toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                                                              QStringLiteral(")")
                                                        : QString()) +
                                     QStringLiteral("."));
        entry.job = job;
        c.add(entry);
        // Status 3 with `timed` set makes Standing count the job as failed; it would pass over an
        // untimed end.
        if (History* h = History::of(c))
            h->record({.job = job,
                       .status = 3,
                       .firstError = activityLine(entry),
                       .when = c.clock.now(),
                       .timed = true,
                       .entries = {entry}});
        // Removed last, so a stop before this point repeats the report at the next recovery
        // instead of losing it.
        removeFlagRecord(c.paths, key);
    }
    recoverOnlineFlags(c, t);
    // The backup folder of the settings row; what the jobs leave elsewhere they clear themselves.
    (void)attempt([&] {
        if (!t.vizedar) return;
        LocalSet& settings = t.vizedar->rows();
        settings.first();
        if (!settings.hasCurrent()) return;
        const QString yol = settings.text(QStringLiteral("yol"));
        if (yol.trimmed().isEmpty()) return;
        const QString folder = c.paths.settingFolder(yol);
        // The added `x` stands in for a file name, so that path() yields the directory:
        // `d:/yedek/` becomes `d:/yedek/x`, then `d:/yedek`. Text after the last separator would
        // be dropped as part of the name.
        removeProgramTemporaries(QFileInfo(folder + QStringLiteral("x")).path(), ownToo);
    });
}
