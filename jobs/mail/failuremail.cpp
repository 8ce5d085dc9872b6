/*
 * Builds the Turkish texts that report a failed job: the name of the station, the subject and the
 * body. The functions keep no state, and failureBody takes its backup list from backupLines, using
 * the date of its own time for the age of each backup.
 */
#include "jobs/mail/failuremail.h"

#include "config/installsettings.h"

#include <QSysInfo>

QString stationName(const InstallSettings& s) {
    return s.stationName.isEmpty() ? QSysInfo::machineHostName() : s.stationName;
}

QString failureSubject(const QString& station, const QString& job) {
    return QStringLiteral("Ruradiz: ") + station + QStringLiteral(" – ") + job + QStringLiteral(" hata ile bitti");
}

QStringList backupLines(const std::vector<CompanyBackup>& companies, const QDate& today) {
    QStringList out;
    for (const CompanyBackup& c : companies) {
        QString line = QStringLiteral("  ") + c.firma + QStringLiteral(" (") + c.database + QStringLiteral("): ");
        // The age counts calendar days: a backup of 1 March reads 3 on 4 March, and 0 on its own
        // day.
        if (c.lastGood.isValid())
            line += c.lastGood.toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral(" (%1 gün önce)").arg(c.lastGood.daysTo(today));
        else
            line += QStringLiteral("iyi yedek yok");
        out << line;
    }
    if (out.isEmpty()) out << QStringLiteral("  yedeği alınacak firma yok");
    return out;
}

QString failureBody(const QString& station, const QString& job, const QStringList& errorLines,
                    const std::vector<CompanyBackup>& companies, const QDateTime& when) {
    QStringList body;
    // The three values go in with one arg() call, so a %1 inside a job's name stays as it is.
    body << QStringLiteral("%1 sunucusunda %2 işi %3 tarihinde hata ile bitti.")
                .arg(station, job, when.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    body << QString() << QStringLiteral("Hatalar:");
    // A run may say a great deal; the history keeps the rest.
    constexpr qsizetype most = 50;
    for (qsizetype i = 0; i < errorLines.size() && i < most; ++i)
        body << QStringLiteral("  ") + errorLines[i];
    // With 53 lines, 50 are listed and this one says 3; with exactly 50 it is left out.
    if (errorLines.size() > most) body << QStringLiteral("  … %1 satır daha").arg(errorLines.size() - most);
    if (errorLines.isEmpty()) body << QStringLiteral("  (hata satırı yok; ayrıntılar etkinlik listesinde)");
    body << QString() << QStringLiteral("Son iyi yedekler:") << backupLines(companies, when.date());
    body << QString() << QStringLiteral("Ayrıntılar için sunucuda: ruradiz --history");
    return body.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
