/*
 * Turns two triggers, the end of a job and the tick of a minute timer, into event log entries,
 * mail and a rewritten monitoring file. Both paths read the company backups from the assistant's
 * tables, pass them to the notifier and wake the mail worker when the notifier answers true. The
 * worker exists only in a resident run with mail active, so every wake tests for it first. What
 * was last reported is kept between ticks, so an unchanged state is not logged again.
 */
#include "app/notices.h"

#include "app/history.h"
#include "jobs/assistant.h"
#include "jobs/history/status.h"
#include "platform/eventlog.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

#include <QDir>
#include <QTextStream>

namespace {
// The run's error entries and the line that ended it; all its lines when it said no error.
QStringList errorLines(const JobEnd& end) {
    QStringList errors, all;
    for (const Activity& e : end.entries) {
        all << activityLine(e);
        if (e.isError()) errors << all.last();
    }
    // The ending error may already stand among the entries, so it is added only when missing.
    // Error entries E1 and E2 with firstError E2 give E1, E2; with firstError F they give E1, E2,
    // F.
    if (!end.firstError.isEmpty() && !errors.contains(end.firstError)) errors << end.firstError;
    return errors.isEmpty() ? all : errors;
}
} // namespace

// Notifier and mailer each get a MailQueue on the same folder. Their callbacks hold a reference to
// the assistant, which must therefore outlive this object.
RunNotices::RunNotices(Assistant& a, History* history, bool resident, QObject* parent)
    : QObject(parent), a(a), notifier(a.context.install, MailQueue(MailQueue::folderOf(a.context.paths)),
                                      a.context.clock, [&a](const Activity& e) { a.context.add(e); }),
      mailer(mailServer(a.context.install), MailQueue(MailQueue::folderOf(a.context.paths)), a.context.clock,
             [&a](const Activity& e) { a.context.add(e); }) {
    if (!a.context.install.mail.error.isEmpty() && a.context.install.mail.on != InstallSettings::Mail::When::Off)
        a.context.add(dayLine(Activity::Kind::Warning, a.context.clock.now(),
                              a.context.install.mail.error + QStringLiteral(" Posta gönderilmeyecek.")));
    if (history) connect(history, &History::jobEnded, this, &RunNotices::jobEnded);
    if (!resident) return;
    // The worker is declared after the mailer it is built on, so it is destroyed before it.
    if (notifier.active()) worker = std::make_unique<MailWorker>(mailer);
    minute.setInterval(60 * 1000);
    connect(&minute, &QTimer::timeout, this, &RunNotices::look);
    minute.start();
    writeMonitor(false);
}

RunNotices::~RunNotices() = default;

std::vector<CompanyBackup> RunNotices::companies(bool reread) {
    // Not under a job waiting in a box: it may hold rows of the table. Refused, what was read
    // last still tells the companies.
    if (reread && a.tables.backups && a.running.isEmpty()) (void)attempt([&] { a.tables.backups->reread(); });
    // A missing table or set gives an empty list, which callers can't tell from a station without
    // companies.
    const LocalSet* c = a.tables.firmalar ? a.tables.firmalar->set() : nullptr;
    const LocalSet* b = a.tables.backups ? a.tables.backups->set() : nullptr;
    if (!c || !b) return {};
    return companyBackups(*c, *b);
}

void RunNotices::writeMonitor(bool reread) {
    if (a.context.install.monitorFolder.isEmpty()) return;
    if (reread) companies(true);
    const QString folder = a.context.paths.settingFolder(a.context.install.monitorFolder);
    // A folder setting that resolves to nothing becomes a failed result, so it takes the same
    // warning path as a failed write.
    const Result<> written = folder.isEmpty() ? failed(QStringLiteral("klasör boş ya da göreli"))
                                              : writePrometheusFile(folder, currentStatus(a, 7));
    if (written) {
        monitorFailing = false;
        return;
    }
    // Said once until a write succeeds again.
    if (monitorFailing) return;
    // Two failed writes, a good one and another failure give two warnings in all.
    monitorFailing = true;
    a.context.add(dayLine(Activity::Kind::Warning, a.context.clock.now(),
                          QStringLiteral("İzleme dosyası yazılamadı: ") +
                              QDir::toNativeSeparators(folder + QStringLiteral("/ruradiz.prom")) +
                              QStringLiteral(" (") + written.error().text + QLatin1Char(')')));
}

void RunNotices::jobEnded(const JobEnd& end) {
    // A timer's run that went well without a line changes nothing worth telling.
    if (end.quiet) return;
    const bool backup = end.job == QLatin1String("yedekle");
    // A failed run reaches the event log even when mail is inactive; a good run with mail inactive
    // needs no lines at all.
    if (end.status != 0 || notifier.active()) {
        const QStringList lines = errorLines(end);
        if (end.status != 0)
            eventlog::report(eventlog::Kind::Error,
                             QStringLiteral("%1 hata ile bitti.\n").arg(end.job) + lines.join(QLatin1Char('\n')));
        if (notifier.runEnded(end.job, end.status, lines, companies(backup)) && worker) worker->wake();
    }
    // The reread is asked for again because the block above, with its own reread, may have been
    // skipped.
    writeMonitor(backup);
}

void RunNotices::look() {
    // Backups grow old without any event: looked at every ten minutes, the summary every minute.
    if (ticks++ % 10 == 0) {
        // The counter starts at 0, so the first tick enters here, then the 11th and the 21st.
        const std::vector<CompanyBackup> list = companies(true);
        QStringList old;
        for (const CompanyBackup& c : list)
            if (c.tooOld(a.context.clock.now().date(), a.context.install.warnAfterDays)) old << c.firma;
        // The whole list is compared, so going from A, B to A logs again. An empty list logs
        // nothing but is still remembered, so a company that recovers and grows old again is
        // reported anew.
        if (!old.isEmpty() && old != lastOld)
            eventlog::report(eventlog::Kind::Warning, QStringLiteral("Yedeği eski: ") + old.join(QStringLiteral(", ")));
        lastOld = old;
        if (notifier.backupsTooOld(old, list) && worker) worker->wake();
        // Copies off the machine: as --history tells them.
        const StationStatus status = currentStatus(a, 1);
        if (status.offsite) {
            QStringList risky, lines;
            for (const StationStatus::Company& c : status.companies) {
                if (!status.offsiteError.isEmpty() ||
                    (c.offsite && c.offsite->atRisk(status.time.date(), status.offsiteWarnDays))) {
                    risky << c.backup.firma;
                    // The standing can be absent here only when the offsite record had an error,
                    // and that text is chosen first, so the default value is never shown.
                    const OffsiteStanding o = c.offsite.value_or(OffsiteStanding{});
                    lines << c.backup.firma + QStringLiteral(": ") +
                                 (!status.offsiteError.isEmpty()
                                      ? QStringLiteral("dış kopya kaydı okunamadı: ") + status.offsiteError
                                  : o.failing() ? QStringLiteral("dış kopya alınamadı: ") + o.lastError
                                  : o.lastCopy.isValid()
                                      ? QStringLiteral("son dış kopya %1 gün önce").arg(o.ageDays(status.time.date()))
                                      : QStringLiteral("dış kopya yok"));
                }
            }
            // Names are compared, not lines: a copy ageing from 5 to 6 days changes the text but
            // causes no new entry.
            if (risky != lastOffsite && !risky.isEmpty())
                eventlog::report(eventlog::Kind::Warning, lines.join(QLatin1Char('\n')));
            lastOffsite = risky;
            if (notifier.offsiteAtRisk(risky, lines, list) && worker) worker->wake();
        }
        writeMonitor(false);
    }
    if (notifier.dailyDue()) {
        QString text;
        QTextStream out(&text);
        writeHistory(a, 1, out);
        if (notifier.daily(text) && worker) worker->wake();
    }
}

bool RunNotices::sendNow() {
    if (!notifier.active()) return true;
    return mailer.pass() == 0;
}
