#include "app/history.h"

#include "app/commandline.h"
#include "app/startup.h"
#include "jobs/assistant.h"
#include "jobs/backup/offsite.h"
#include "jobs/history/backupstate.h"
#include "jobs/history/history.h"
#include "jobs/history/standing.h"
#include "jobs/jobtable.h"
#include "jobs/systemtables.h"
#include "platform/console.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>
#include <cstdio>

namespace {
QString size(qint64 bytes) {
    return bytes < 0 ? QStringLiteral("dosyası yok") : QLocale(QLocale::Turkish).formattedDataSize(bytes);
}

// "doğrulandı" in the company's backup line of that day, when the table keeps no verification.
std::optional<bool> verifiedByLog(const std::vector<LogEntry>& log, const CompanyBackup& c) {
    const QString date = c.last.date().toString(QStringLiteral("dd/MM/yyyy"));
    for (const LogEntry& e : log)
        if (!e.jobEnd() && e.when.date() == c.last.date() && e.line.contains(date) &&
            e.line.contains(c.firma + QLatin1Char(' ')) && e.line.contains(QStringLiteral("doğrulandı")))
            return true;
    return std::nullopt;
}

QString verification(const std::optional<bool>& v) {
    if (!v) return QStringLiteral("doğrulama bilgisi yok");
    return *v ? QStringLiteral("doğrulandı") : QStringLiteral("DOĞRULANAMADI");
}
// The company's copy off the machine; true when it is a warning.
bool writeOffsite(QTextStream& out, const Result<std::vector<OffsiteStanding>>& copies, const QString& database,
                  const QDate& today, int warnDays) {
    out << "    dış kopya: ";
    if (!copies) {
        out << "kayıt okunamadı: " << copies.error().text << "  UYARI\n";
        return true;
    }
    const OffsiteStanding s = offsiteStandingOf(*copies, database);
    if (s.lastCopy.isValid())
        out << "son " << s.lastCopy.toString(QStringLiteral("dd/MM/yyyy HH:mm")) << ", " << s.ageDays(today)
            << " gün önce";
    else
        out << "yok";
    if (s.owed > 0) out << ", gönderilmeyi bekleyen " << s.owed;
    if (s.failing())
        out << "  UYARI: son deneme " << s.lastFailure.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
            << " başarısız: " << s.lastError;
    else if (!s.lastCopy.isValid())
        out << "  UYARI: dış kopya yok";
    else if (s.atRisk(today, warnDays))
        out << "  UYARI: dış kopya " << s.ageDays(today) << " gün önce";
    out << "\n";
    return s.atRisk(today, warnDays);
}
} // namespace

int writeHistory(Assistant& a, int days, QTextStream& out) {
    const QDateTime now = a.clock.now();
    const QDate today = now.date();
    const int warn = a.install.warnAfterDays;
    const std::vector<LogEntry> log = readLogDays(historyFolder(a.paths), today, days);
    bool old = false;

    const bool offsite = !a.install.offsite.target.trimmed().isEmpty();
    const int offsiteWarn = a.install.offsite.warnAfterDays;
    out << "Ruradiz durumu, " << now.toString(QStringLiteral("dd/MM/yyyy HH:mm")) << " (geçmiş: son " << days
        << " gün; yedek " << warn << " günden eskiyse uyarı";
    if (offsite) out << "; dış kopya " << offsiteWarn << " günden eskiyse ya da alınamadıysa uyarı";
    out << ")\n";
    const Result<std::vector<OffsiteStanding>> copies = offsiteStandings(a);
    out << "Firmalar:\n";
    const LocalSet* companies = a.tables.firmalar ? a.tables.firmalar->set() : nullptr;
    const LocalSet* backups = a.tables.backups ? a.tables.backups->set() : nullptr;
    if (!companies || !backups) {
        out << "  firmalar ya da backups tablosu açılamadı\n";
        old = true;
    } else {
        const std::vector<CompanyBackup> list = companyBackups(*companies, *backups);
        const QStringList noRoom = noRoomOfLastBackup(log);
        if (list.empty()) out << "  yedeği alınacak firma yok\n";
        for (const CompanyBackup& c : list) {
            out << "  " << c.firma << " (" << c.database << "): ";
            if (!c.last.isValid()) {
                out << "yedek kaydı yok";
            } else {
                const std::optional<bool> v = c.lastVerified ? c.lastVerified : verifiedByLog(log, c);
                out << "son yedek " << c.last.toString(QStringLiteral("dd/MM/yyyy")) << ", " << size(c.lastSize) << ", "
                    << verification(v) << ", " << c.last.date().daysTo(today) << " gün önce";
                if (c.lastGood.isValid() && c.lastGood != c.last.date())
                    out << "; son iyi yedek " << c.lastGood.toString(QStringLiteral("dd/MM/yyyy"));
            }
            if (c.tooOld(today, warn)) {
                old = true;
                out << (c.lastGood.isValid()
                            ? QStringLiteral("  UYARI: son iyi yedek %1 gün önce").arg(c.ageDays(today))
                            : QStringLiteral("  UYARI: iyi yedek yok"));
            }
            // The last run refused this company's backup for want of room.
            for (const QString& refusal : noRoom)
                if (refusal.startsWith(c.database + QLatin1Char(' '))) {
                    old = true;
                    out << "  UYARI: " << refusal;
                }
            out << "\n";
            if (offsite) old = writeOffsite(out, copies, c.database, today, offsiteWarn) || old;
        }
    }
    out << "İşler (son çalışma):\n";
    for (const Job& job : jobTable()) {
        const LogEntry* last = nullptr;
        for (const LogEntry& e : log)
            if (e.jobEnd() && e.job == job.name) last = &e;
        out << "  " << job.name.leftJustified(14) << ' ';
        if (last)
            out << last->when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                << (last->status == 0 ? QStringLiteral("  tamam (0)") : QStringLiteral("  HATA (%1)").arg(last->status))
                << (last->byCommand ? QStringLiteral(", --run ile") : QString());
        else
            out << "son " << days << " günde çalışmadı";
        out << "\n";
    }
    out.flush();
    return old ? 3 : 0;
}

int showHistory(const CommandLine& cmd, int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ConsolePrompter prompter;
    SystemClock clock;
    Paths paths(cmd.root);
    Assistant a(paths, InstallSettings::load(paths.installSettingsFile()), prompter, clock);
    // Only reads: it may run beside the resident program.
    if (!startAssistant(a, [] { return false; })) return 1;
    openSystemTables(a, a.tables);
    // Gathered first, so a console gets it as its own characters.
    QString text;
    QTextStream out(&text);
    const int status = writeHistory(a, cmd.historyDays, out);
    writeOut(text);
    return status;
}
