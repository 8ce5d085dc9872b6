#pragma once

#include "config/result.h"
#include "jobs/backup/offsite.h"
#include "jobs/history/backupstate.h"
#include "jobs/history/logfile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class LocalSet;

// How the station stands, as --history tells it: one gathering for the text, the JSON and the
// monitoring file, so they never disagree.
struct StationStatus {
    struct Company {
        CompanyBackup backup;
        std::optional<bool> verified; // of the last backup; from the table, else from the day's line
        bool tooOld = false;
        QStringList noRoom;                     // the last run's refusals of its backup for want of room
        std::optional<OffsiteStanding> offsite; // with an offsite target only
    };
    struct JobRun {
        QString name;
        std::optional<LogEntry> last; // within the days of history read
    };
    QString station;
    QDateTime time;
    int days = 7;
    int warnAfterDays = 2;
    bool tablesOpen = false; // the company list and the backups table could be read
    bool offsite = false;    // an offsite target is set
    int offsiteWarnDays = 2;
    QString offsiteError; // the offsite record could not be read
    std::vector<Company> companies;
    std::vector<JobRun> jobs;

    // --history's exit status: 3 when a company's last good backup is too old, none or unknown,
    // or the last run found no room for it; or its copy off the machine is missing, old or failed.
    int exitStatus() const;
};

// `companies`/`backups` may be null (tables that did not open).
StationStatus gatherStatus(const QString& station, const QDateTime& now, int days, int warnAfterDays,
                           const LocalSet* companies, const LocalSet* backups, const std::vector<LogEntry>& log,
                           const QStringList& jobNames);

// One JSON object (schema in the README).
QByteArray statusJson(const StationStatus& s);
// The Prometheus text format of the textfile collectors.
QByteArray statusPrometheus(const StationStatus& s);
// A label value as the text format writes it between its quotes.
QString prometheusLabel(const QString& value);
// Writes `folder`/ruradiz.prom whole (temporary name, then rename); a Failure with the reason.
Result<> writePrometheusFile(const QString& folder, const StationStatus& s);
