/*
 * Reports how the station stands: the last backup of each company, its copy off the machine, and
 * the last run of each job. currentStatus gathers everything into one StationStatus, and the text
 * report, the JSON and the exit status are all taken from that value, so they cannot disagree. The
 * system tables must be opened before gathering, because the company part is read from them.
 * showHistory is the command's whole path, from start-up to printing; the writeHistory overloads
 * serve callers that already have an assistant or a status.
 */
#include "app/history.h"

#include "app/commandline.h"
#include "app/startup.h"
#include "jobs/assistant.h"
#include "jobs/backup/offsite.h"
#include "jobs/history/backupstate.h"
#include "jobs/history/history.h"
#include "jobs/jobtable.h"
#include "jobs/mail/failuremail.h"
#include "jobs/systemtables.h"
#include "platform/console.h"
#include "vcxler/adapter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>
#include <cstdio>

namespace {
// A negative size stands for a backup whose file is not there.
QString size(qint64 bytes) {
    return bytes < 0 ? QStringLiteral("dosyası yok") : QLocale(QLocale::Turkish).formattedDataSize(bytes);
}

// Three answers: an empty value means nothing is known about the check, which is not the same as a
// failed one.
QString verification(const std::optional<bool>& v) {
    if (!v) return QStringLiteral("doğrulama bilgisi yok");
    return *v ? QStringLiteral("doğrulandı") : QStringLiteral("DOĞRULANAMADI");
}

// The company's copy off the machine.
void writeOffsite(QTextStream& out, const StationStatus& s, const StationStatus::Company& company) {
    const QDate today = s.time.date();
    out << "    dış kopya: ";
    // Without the record nothing can be said about this company, so the error replaces the whole
    // line.
    if (!s.offsiteError.isEmpty()) {
        out << "kayıt okunamadı: " << s.offsiteError << "  UYARI\n";
        return;
    }
    const OffsiteStanding o = company.offsite.value_or(OffsiteStanding{});
    if (o.lastCopy.isValid())
        out << "son " << o.lastCopy.toString(QStringLiteral("dd/MM/yyyy HH:mm")) << ", " << o.ageDays(today)
            << " gün önce";
    else
        out << "yok";
    if (o.owed > 0) out << ", gönderilmeyi bekleyen " << o.owed;
    // At most one warning is printed, the most telling first: a failed last attempt, then no copy
    // at all, then a copy that is too old.
    if (o.failing())
        out << "  UYARI: son deneme " << o.lastFailure.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
            << " başarısız: " << o.lastError;
    else if (!o.lastCopy.isValid())
        out << "  UYARI: dış kopya yok";
    else if (o.atRisk(today, s.offsiteWarnDays))
        out << "  UYARI: dış kopya " << o.ageDays(today) << " gün önce";
    out << "\n";
}

QStringList jobNames() {
    QStringList names;
    for (const Job& job : jobTable())
        names << job.name;
    return names;
}
} // namespace

// The clock is read once, so the report's time and the days of history read belong to the same
// moment even around midnight. A table that is missing is passed on as null.
StationStatus currentStatus(Assistant& a, int days) {
    const QDateTime now = a.context.clock.now();
    const LocalSet* companies = a.tables.firmalar ? a.tables.firmalar->set() : nullptr;
    const LocalSet* backups = a.tables.backups ? a.tables.backups->set() : nullptr;
    StationStatus s =
        gatherStatus(stationName(a.context.install), now, days, a.context.install.warnAfterDays, companies, backups,
                     readLogDays(historyFolder(a.context.paths), now.date(), days), jobNames());
    // A target of blanks alone counts as none, and the report then has no off-site part.
    s.offsite = !a.context.install.offsite.target.trimmed().isEmpty();
    s.offsiteWarnDays = a.context.install.offsite.warnAfterDays;
    if (s.offsite) {
        const Result<std::vector<OffsiteStanding>> copies = offsiteStandings(a.context);
        if (!copies) s.offsiteError = copies.error().text;
        // Standings are matched by database, not by company name. If they could not be read, each
        // company gets an empty one and offsiteError tells why.
        for (StationStatus::Company& c : s.companies)
            c.offsite = copies ? offsiteStandingOf(*copies, c.backup.database) : OffsiteStanding{};
    }
    return s;
}

int writeHistory(Assistant& a, int days, QTextStream& out) {
    return writeHistory(currentStatus(a, days), out);
}

int writeHistory(const StationStatus& s, QTextStream& out) {
    const QDate today = s.time.date();
    out << "Ruradiz durumu, " << s.time.toString(QStringLiteral("dd/MM/yyyy HH:mm")) << " (geçmiş: son " << s.days
        << " gün; yedek " << s.warnAfterDays << " günden eskiyse uyarı";
    if (s.offsite) out << "; dış kopya " << s.offsiteWarnDays << " günden eskiyse ya da alınamadıysa uyarı";
    out << ")\n";
    out << "Firmalar:\n";
    // Only the company part is dropped; the jobs below are still listed.
    if (!s.tablesOpen) {
        out << "  firmalar ya da backups tablosu açılamadı\n";
    } else {
        if (s.companies.empty()) out << "  yedeği alınacak firma yok\n";
        for (const StationStatus::Company& company : s.companies) {
            const CompanyBackup& c = company.backup;
            out << "  " << c.firma << " (" << c.database << "): ";
            if (!c.last.isValid()) {
                out << "yedek kaydı yok";
            } else {
                // Ages are counted in calendar days, not in 24-hour spans: a backup made at 23:00
                // is "1 gün önce" two hours later.
                out << "son yedek " << c.last.toString(QStringLiteral("dd/MM/yyyy")) << ", " << size(c.lastSize) << ", "
                    << verification(company.verified) << ", " << c.last.date().daysTo(today) << " gün önce";
                // Shown only when it adds something: a last backup of 05/03 with the last good one
                // on 03/03 prints both dates.
                if (c.lastGood.isValid() && c.lastGood != c.last.date())
                    out << "; son iyi yedek " << c.lastGood.toString(QStringLiteral("dd/MM/yyyy"));
            }
            // Stands outside the branch above, so a company with no backup record can be warned
            // about too.
            if (company.tooOld)
                out << (c.lastGood.isValid()
                            ? QStringLiteral("  UYARI: son iyi yedek %1 gün önce").arg(c.ageDays(today))
                            : QStringLiteral("  UYARI: iyi yedek yok"));
            // The last run refused this company's backup for want of room.
            for (const QString& refusal : company.noRoom)
                out << "  UYARI: " << refusal;
            out << "\n";
            // Comes after the line end because the off-site standing is an indented line of its
            // own.
            if (s.offsite) writeOffsite(out, s, company);
        }
    }
    out << "İşler (son çalışma):\n";
    for (const StationStatus::JobRun& job : s.jobs) {
        out << "  " << job.name.leftJustified(14) << ' ';
        // An empty value means no run within the days read, not that the job has never run.
        if (const auto& last = job.last)
            out << last->when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                << (last->status == 0 ? QStringLiteral("  tamam (0)") : QStringLiteral("  HATA (%1)").arg(last->status))
                << (last->byCommand ? QStringLiteral(", --run ile") : QString());
        else
            out << "son " << s.days << " günde çalışmadı";
        out << "\n";
    }
    // A stream on a device may still hold text in its buffer; after this the report is complete
    // when the caller goes on.
    out.flush();
    return s.exitStatus();
}

int showHistory(const CommandLine& cmd, int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ConsolePrompter prompter;
    SystemClock clock;
    Paths paths(cmd.root);
    Assistant a(paths, InstallSettings::load(paths.installSettingsFile()), prompter, clock);
    // Only reads: it may run beside the resident program.
    if (!startAssistant(a, [] { return false; })) return 1;
    // Has to come before currentStatus, which reads a.tables.
    openSystemTables(a.context, a.tables);
    const StationStatus status = currentStatus(a, cmd.historyDays);
    // Gathered first, so a console gets it as its own characters.
    QString text;
    if (cmd.json) {
        text = QString::fromUtf8(statusJson(status));
    } else {
        // The status returned by writeHistory is dropped here, since the same value is asked for
        // at the end for both forms.
        QTextStream out(&text);
        writeHistory(status, out);
    }
    writeOut(text);
    return status.exitStatus();
}
