/*
 * Appends activity lines and job ends to one text file per day and tells listeners how each run
 * ended. attach makes the object a child of the activity log, and of finds it there from a context
 * sharing that log. New lines then arrive through the signal connection into entryAdded, job ends
 * through record. Both lead to write, where one mutex keeps entries from different threads apart.
 */
#include "jobs/history/history.h"

#include "jobs/jobcontext.h"
#include "platform/durable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {
// A missing, unreadable or empty file also counts as ended, since there is no torn line to close
// off.
bool endsWithLineEnd(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return true;
    f.seek(f.size() - 1);
    return f.read(1) == "\n";
}
} // namespace

QString historyFolder(const Paths& paths) {
    return paths.fixed(QStringLiteral("c:\\TervanVizedar\\log"));
}

History::History(const JobContext& c)
    : QObject(&c.activityLog()), log(c.activityLog()), clock(c.clock), dir(historyFolder(c.paths)) {
    setObjectName(QStringLiteral("history"));
}

History* History::attach(JobContext& c, bool restore) {
    // A second attach returns the existing object and ignores `restore`, so lines are not followed
    // twice.
    if (History* h = of(c)) return h;
    auto* h = new History(c);
    const QDate today = c.clock.now().date();
    prune(h->dir, today, c.install.logKeepDays);
    if (restore) {
        h->restoring = true;
        for (const LogEntry& e : readLogDay(h->dir, today))
            if (!e.jobEnd()) c.activityLog().add(noteLine(e.kind, e.line));
        h->restoring = false;
    }
    // On the thread that made the line, under the list's lock: the file keeps the list's order.
    connect(&c.activityLog(), &ActivityLog::entryAdded, h, &History::entryAdded, Qt::DirectConnection);
    return h;
}

History* History::of(const JobContext& c) {
    return c.activityLog().findChild<History*>(QStringLiteral("history"), Qt::FindDirectChildrenOnly);
}

void History::prune(const QString& folder, const QDate& today, int keepDays) {
    // The boundary day stays: on 31 March with 30 days kept, the file of 1 March remains and that
    // of 28 February goes.
    const QDate oldest = today.addDays(-keepDays);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files);
    bool removed = false;
    for (const QFileInfo& f : files) {
        const QDate day = logFileDay(f.fileName());
        if (day.isValid() && day < oldest) removed |= QFile::remove(f.absoluteFilePath());
    }
    if (removed) syncFolder(folder);
}

void History::entryAdded(const Activity& entry) {
    if (restoring) return;
    write({.when = clock.now(),
           .line = activityLine(entry),
           .job = {},
           .status = 0,
           .byCommand = false,
           .kind = entry.kind});
}

void History::record(const JobEnd& end) {
    bool written;
    {
        QMutexLocker lock(&mutex);
        // A quiet run is written only when the job's last written status was not 0. After a 3, the
        // first quiet 0 is written and resets the status; the next quiet 0 is skipped.
        written = !end.quiet || lastStatus.value(end.job, 0) != 0;
        if (written) lastStatus[end.job] = end.status;
    }
    // The lock is released first, because write takes the same non-recursive mutex. Skipped runs
    // are still announced below.
    if (written)
        write({.when = end.when,
               .line = {},
               .job = end.job,
               .status = end.status,
               .byCommand = !end.timed,
               .kind = Activity::Kind::Information});
    Q_EMIT jobEnded(end);
}

void History::write(const LogEntry& e) {
    const QString path = dir + QLatin1Char('/') + logFileName(e.when.date());
    QString error;
    {
        QMutexLocker lock(&mutex);
        // Taken before the file is opened, which would create it; a new file also needs its folder
        // entry synced.
        const bool existed = QFileInfo::exists(path);
        if (!existed && !QDir().mkpath(dir)) {
            error = QStringLiteral("klasör açılamadı");
        } else {
            QFile f(path);
            QByteArray bytes = formatEntry(e).toUtf8() + '\n';
            // A line torn by a full disk or a power cut must not swallow the next one.
            if (existed && !endsWithLineEnd(path)) bytes.prepend('\n');
            if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(bytes) != bytes.size() || !f.flush())
                error = f.errorString();
            f.close();
        }
        if (error.isEmpty()) {
            syncFile(path);
            if (!existed) syncFolder(dir);
            // Only a change of state gets past these exchanges: the first failure, or the first
            // success after one.
            if (!std::exchange(failing, false)) return;
        } else if (std::exchange(failing, true)) {
            return;
        }
    }
    if (error.isEmpty()) {
        Q_EMIT writable(true, {});
        return;
    }
    // Said once in the list (which cannot reach the file either) until a write succeeds again. Made
    // while the list adds the line that failed, it follows that line to every reader of the list.
    const Activity notice = dayLine(Activity::Kind::Error, clock.now(),
                                    QStringLiteral("Geçmiş dosyası yazılamadı: ") + QDir::toNativeSeparators(path) +
                                        QStringLiteral(" (") + error + QStringLiteral(")"));
    // The mutex must be free here: the notice comes back through entryAdded into write. If that
    // fails too, `failing` is already set and no second notice follows.
    log.add(notice);
    Q_EMIT writable(false, activityLine(notice));
}
