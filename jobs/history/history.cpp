/*
 * Appends activity lines and job ends to one file per day. Lines arrive through lineAdded with the
 * activity list's lock held, job ends through record() without it, and both meet in write(), where
 * `mutex` keeps the entries apart. Because a line's thread takes the list's lock first and `mutex`
 * second, `mutex` must be released before anything is added to the list. Failed writes are
 * therefore told only after it is released.
 */
#include "jobs/history/history.h"

#include "jobs/jobcontext.h"
#include "platform/durable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
bool endsWithLineEnd(const QString& path) {
    QFile f(path);
    // An empty or unreadable file counts as properly ended, so that no blank line is put before
    // the next entry.
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0) return true;
    f.seek(f.size() - 1);
    return f.read(1) == "\n";
}
} // namespace

QString historyFolder(const Paths& paths) {
    return paths.fixed(QStringLiteral("c:\\TervanVizedar\\log"));
}

// As a child of the activity list it is found by of() under its object name, and it is destroyed
// with the list.
History::History(const JobContext& c)
    : QObject(&c.activityLog()), log(c.activityLog()), clock(c.clock), dir(historyFolder(c.paths)) {
    setObjectName(QStringLiteral("history"));
}

History* History::attach(JobContext& c, bool restore) {
    // A second call gets the existing history; nothing is pruned or restored again.
    if (History* h = of(c)) return h;
    auto* h = new History(c);
    const QDate today = c.clock.now().date();
    prune(h->dir, today, c.install.logKeepDays);
    if (restore) {
        h->restoring = true;
        for (const LogEntry& e : readLogDay(h->dir, today))
            if (!e.jobEnd()) c.addLine(e.line);
        h->restoring = false;
    }
    // On the thread that made the line, under the list's lock: the file keeps the list's order.
    connect(&c.activityLog(), &ActivityLog::lineAdded, h, &History::lineAdded, Qt::DirectConnection);
    return h;
}

History* History::of(const JobContext& c) {
    return c.activityLog().findChild<History*>(QStringLiteral("history"), Qt::FindDirectChildrenOnly);
}

void History::prune(const QString& folder, const QDate& today, int keepDays) {
    // The limit day itself stays: with keepDays = 30 a file 30 days old is kept and one of 31 days
    // goes.
    const QDate oldest = today.addDays(-keepDays);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::Files);
    bool removed = false;
    for (const QFileInfo& f : files) {
        const QDate day = logFileDay(f.fileName());
        if (day.isValid() && day < oldest) removed |= QFile::remove(f.absoluteFilePath());
    }
    if (removed) syncFolder(folder);
}

void History::lineAdded(const QString& line) {
    if (restoring) return;
    // Under the list's lock: a failure is told once the lock is gone.
    write({.when = clock.now(), .line = line, .job = {}, .status = 0, .byCommand = false}, true);
}

void History::record(const JobEnd& end) {
    bool written;
    {
        QMutexLocker lock(&mutex);
        // A quiet end is written only when the last one written for this job was a failure. After
        // a failure the first quiet end is written and sets the status to 0, so the following ones
        // are dropped. A job not yet seen counts as 0.
        written = !end.quiet || lastStatus.value(end.job, 0) != 0;
        if (written) lastStatus[end.job] = end.status;
    }
    if (written)
        write({.when = end.when, .line = {}, .job = end.job, .status = end.status, .byCommand = !end.timed}, false);
    // Sent for unwritten ends too, and with `mutex` released, so that a listener can call back
    // into the history.
    Q_EMIT jobEnded(end);
}

void History::write(const LogEntry& e, bool underListLock) {
    // The entry's own date picks the file, so one stamped just before midnight stays with its day.
    const QString path = dir + QLatin1Char('/') + logFileName(e.when.date());
    QString error;
    {
        QMutexLocker lock(&mutex);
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
            failing = false;
            return;
        }
        if (failing) return;
        // Set before the notice goes out, so that a failed write of the notice itself stops at the
        // test above instead of producing another. Under the list's lock the queued call sets it.
        if (!underListLock) failing = true;
    }
    // Said once in the list (which cannot reach the file either) until a write succeeds again.
    const QString notice = QStringLiteral("[") + clock.now().toString(QStringLiteral("dd/MM/yyyy")) +
                           QStringLiteral(" ] Geçmiş dosyası yazılamadı: ") + QDir::toNativeSeparators(path) +
                           QStringLiteral(" (") + error + QStringLiteral(")");
    if (!underListLock) {
        log.add(notice);
        return;
    }
    // Runs later from the event loop of this object's thread. Several lines may fail before that
    // and each queue a call; the first sets `failing` and the rest return.
    QMetaObject::invokeMethod(
        this,
        [this, notice] {
            {
                QMutexLocker lock(&mutex);
                if (failing) return;
                failing = true;
            }
            log.add(notice);
        },
        Qt::QueuedConnection);
}
