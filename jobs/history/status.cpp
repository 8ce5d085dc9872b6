/*
 * Gathers one snapshot of the station from the company and backup tables and the log, then renders
 * it as an exit status, as JSON or as Prometheus text. gatherStatus leaves the offsite fields at
 * their defaults; the caller must fill them in before exitStatus or a renderer runs, or the
 * station reads as one without an offsite target. The renderers count ages from the snapshot's own
 * time, not from the clock, so a snapshot gives the same answer whenever it is rendered.
 */
#include "jobs/history/status.h"

#include "jobs/history/standing.h"
#include "platform/durable.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {
// "doğrulandı" in the company's backup line of that day, when the table keeps no verification.
std::optional<bool> verifiedByLog(const std::vector<LogEntry>& log, const CompanyBackup& c) {
    // Gives true or nothing, never false: a missing line proves no failure. The space after firma
    // keeps "ABC" from matching a line about "ABCD".
    const QString date = c.last.date().toString(QStringLiteral("dd/MM/yyyy"));
    for (const LogEntry& e : log)
        if (!e.jobEnd() && e.when.date() == c.last.date() && e.line.contains(date) &&
            e.line.contains(c.firma + QLatin1Char(' ')) && e.line.contains(QStringLiteral("doğrulandı")))
            return true;
    return std::nullopt;
}

// The last good backup's time: the row's own when it is the last row, else the day's start.
QDateTime lastGoodTime(const CompanyBackup& c) {
    // Only a date is kept for the last good backup. If the last row is of the 5th but the last
    // good one of the 4th, the answer is the 4th at the start of the day.
    if (!c.lastGood.isValid()) return {};
    return c.last.date() == c.lastGood ? c.last : c.lastGood.startOfDay();
}

// A default QJsonValue is JSON null, so an unknown time keeps its key in the object.
QJsonValue orNull(const QDateTime& t) {
    return t.isValid() ? QJsonValue(t.toString(Qt::ISODate)) : QJsonValue();
}
} // namespace

int StationStatus::exitStatus() const {
    // These come before the companies: with the tables closed the list is empty, and the loop
    // alone would end in 0.
    if (!tablesOpen || (offsite && !offsiteError.isEmpty())) return 3;
    for (const Company& c : companies)
        if (c.tooOld || !c.noRoom.isEmpty() || (c.offsite && c.offsite->atRisk(time.date(), offsiteWarnDays))) return 3;
    return 0;
}

StationStatus gatherStatus(const QString& station, const QDateTime& now, int days, int warnAfterDays,
                           const LocalSet* companies, const LocalSet* backups, const std::vector<LogEntry>& log,
                           const QStringList& jobNames) {
    StationStatus s;
    s.station = station;
    s.time = now;
    s.days = days;
    s.warnAfterDays = warnAfterDays;
    s.tablesOpen = companies && backups;
    // Read once for all companies; each picks out its own refusals below.
    const QStringList noRoom = noRoomOfLastBackup(log);
    if (s.tablesOpen)
        for (CompanyBackup& b : companyBackups(*companies, *backups)) {
            // b is moved from here, so the steps after this must read c.backup.
            StationStatus::Company c{.backup = std::move(b), .verified = {}, .tooOld = false, .noRoom = {}};
            // A refusal belongs to the database it starts with. The space keeps "DB1" from taking
            // the refusals of "DB10".
            for (const QString& refusal : noRoom)
                if (refusal.startsWith(c.backup.database + QLatin1Char(' '))) c.noRoom << refusal;
            // The table's answer comes first and the log is searched only without one. With no
            // backup at all, verified stays empty.
            if (c.backup.last.isValid())
                c.verified = c.backup.lastVerified ? c.backup.lastVerified : verifiedByLog(log, c.backup);
            c.tooOld = c.backup.tooOld(now.date(), warnAfterDays);
            s.companies.push_back(std::move(c));
        }
    for (const QString& name : jobNames) {
        StationStatus::JobRun run{.name = name, .last = {}};
        // The last match wins, so the log must run from oldest to newest for this to be the latest
        // run. A job with no match is still listed, with an empty last.
        for (const LogEntry& e : log)
            if (e.jobEnd() && e.job == name) run.last = e;
        s.jobs.push_back(std::move(run));
    }
    return s;
}

// Inside a company or a job an unknown value is written as null, not left out, so readers find the
// same keys in each entry.
QByteArray statusJson(const StationStatus& s) {
    QJsonObject o;
    o[QStringLiteral("station")] = s.station;
    o[QStringLiteral("time")] = s.time.toString(Qt::ISODate);
    o[QStringLiteral("history_days")] = s.days;
    o[QStringLiteral("warn_after_days")] = s.warnAfterDays;
    o[QStringLiteral("status")] = s.exitStatus();
    o[QStringLiteral("tables_open")] = s.tablesOpen;
    if (s.offsite) {
        o[QStringLiteral("offsite_warn_after_days")] = s.offsiteWarnDays;
        o[QStringLiteral("offsite_error")] = s.offsiteError.isEmpty() ? QJsonValue() : QJsonValue(s.offsiteError);
    }
    QJsonArray companies;
    for (const StationStatus::Company& c : s.companies) {
        const CompanyBackup& b = c.backup;
        QJsonObject j;
        j[QStringLiteral("name")] = b.firma;
        j[QStringLiteral("database")] = b.database;
        if (b.last.isValid()) {
            QJsonObject last;
            last[QStringLiteral("time")] = b.last.toString(Qt::ISODate);
            last[QStringLiteral("file")] = b.lastFile;
            // A negative size means there is none to tell: null here, while the Prometheus text
            // gives 0.
            last[QStringLiteral("size")] = b.lastSize < 0 ? QJsonValue() : QJsonValue(double(b.lastSize));
            last[QStringLiteral("verified")] = c.verified ? QJsonValue(*c.verified) : QJsonValue();
            // Calendar days, not spans of 24 hours: a backup of 23:50 seen at 00:10 is already 1
            // day old.
            last[QStringLiteral("age_days")] = int(b.last.date().daysTo(s.time.date()));
            j[QStringLiteral("last_backup")] = last;
        } else {
            j[QStringLiteral("last_backup")] = QJsonValue();
        }
        j[QStringLiteral("last_good_backup")] = orNull(lastGoodTime(b));
        j[QStringLiteral("last_good_age_days")] =
            b.lastGood.isValid() ? QJsonValue(b.ageDays(s.time.date())) : QJsonValue();
        j[QStringLiteral("too_old")] = c.tooOld;
        j[QStringLiteral("no_room")] = QJsonArray::fromStringList(c.noRoom);
        if (c.offsite) {
            const OffsiteStanding& o = *c.offsite;
            QJsonObject off;
            off[QStringLiteral("last_copy")] = orNull(o.lastCopy);
            off[QStringLiteral("age_days")] =
                o.lastCopy.isValid() ? QJsonValue(o.ageDays(s.time.date())) : QJsonValue();
            off[QStringLiteral("owed")] = o.owed;
            off[QStringLiteral("last_failure")] = orNull(o.lastFailure);
            // last_failure keeps its time even when the standing is no longer failing; the error
            // text is given only while it is.
            off[QStringLiteral("last_error")] = o.failing() ? QJsonValue(o.lastError) : QJsonValue();
            // The same test with the same arguments as in exitStatus, so a company at risk here
            // goes with status 3 above.
            off[QStringLiteral("at_risk")] = o.atRisk(s.time.date(), s.offsiteWarnDays);
            j[QStringLiteral("offsite")] = off;
        } else {
            j[QStringLiteral("offsite")] = QJsonValue();
        }
        companies.append(j);
    }
    o[QStringLiteral("companies")] = companies;
    QJsonArray jobs;
    for (const StationStatus::JobRun& r : s.jobs) {
        QJsonObject j;
        j[QStringLiteral("name")] = r.name;
        j[QStringLiteral("last_run")] = r.last ? orNull(r.last->when) : QJsonValue();
        j[QStringLiteral("status")] = r.last ? QJsonValue(r.last->status) : QJsonValue();
        j[QStringLiteral("by_command")] = r.last ? QJsonValue(r.last->byCommand) : QJsonValue();
        jobs.append(j);
    }
    o[QStringLiteral("jobs")] = jobs;
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// Goes through the value once, so a backslash added by an escape is not escaped again: a"b\c
// becomes a\"b\\c. Escape a value only once.
QString prometheusLabel(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out += QStringLiteral("\\n"); // the format knows no other break; one line still
        else
            out += c;
    }
    return out;
}

// Each metric has its own loop over the companies or jobs, because the format wants all samples of
// one metric together under its HELP and TYPE lines.
QByteArray statusPrometheus(const StationStatus& s) {
    QByteArray out;
    auto family = [&](const char* name, const char* help) {
        out += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + " gauge\n";
    };
    // Escapes the label value itself, so callers pass the raw name.
    auto sample = [&](const char* name, const char* label, const QString& value, qint64 number) {
        out += QByteArray(name) + '{' + label + "=\"" + prometheusLabel(value).toUtf8() + "\"} " +
               QByteArray::number(number) + '\n';
    };
    const QString station = prometheusLabel(s.station);
    family("ruradiz_up", "1 when the station's tables could be read, 0 otherwise.");
    out += "ruradiz_up{station=\"" + station.toUtf8() + "\"} " + (s.tablesOpen ? "1" : "0") + '\n';
    family("ruradiz_backup_last_success_timestamp_seconds",
           "Unix time of the company's last good backup; 0 when it has none.");
    for (const auto& c : s.companies) {
        const QDateTime t = lastGoodTime(c.backup);
        sample("ruradiz_backup_last_success_timestamp_seconds", "company", c.backup.firma,
               t.isValid() ? t.toSecsSinceEpoch() : 0);
    }
    family("ruradiz_backup_last_size_bytes", "Size of the company's last backup file; 0 when it is gone.");
    for (const auto& c : s.companies)
        sample("ruradiz_backup_last_size_bytes", "company", c.backup.firma, std::max<qint64>(0, c.backup.lastSize));
    // The missing backup is tested first: verified is empty then too and would otherwise give -1,
    // not checked, in place of 0.
    family("ruradiz_backup_verified", "Last backup: 1 verified, 0 failed or none, -1 not checked.");
    for (const auto& c : s.companies)
        sample("ruradiz_backup_verified", "company", c.backup.firma,
               !c.backup.last.isValid() ? 0
               : !c.verified            ? -1
               : *c.verified            ? 1
                                        : 0);
    // Without a target the whole metric is left out, since zeros would read as copies that were
    // never made.
    if (s.offsite) {
        family("ruradiz_offsite_last_success_timestamp_seconds",
               "Unix time of the company's last copy off the machine; 0 when it has none.");
        for (const auto& c : s.companies) {
            const QDateTime t = c.offsite ? c.offsite->lastCopy : QDateTime();
            sample("ruradiz_offsite_last_success_timestamp_seconds", "company", c.backup.firma,
                   t.isValid() ? t.toSecsSinceEpoch() : 0);
        }
    }
    family("ruradiz_job_last_run_timestamp_seconds", "Unix time of the job's last run in the history; 0 when none.");
    for (const auto& j : s.jobs)
        sample("ruradiz_job_last_run_timestamp_seconds", "job", j.name, j.last ? j.last->when.toSecsSinceEpoch() : 0);
    family("ruradiz_job_last_status", "Exit status of the job's last run: 0 ran, 3 error, -1 none in the history.");
    for (const auto& j : s.jobs)
        sample("ruradiz_job_last_status", "job", j.name, j.last ? j.last->status : -1);
    return out;
}

Result<> writePrometheusFile(const QString& folder, const StationStatus& s) {
    if (!QDir().mkpath(folder)) return failed(QStringLiteral("klasör açılamadı"));
    // The collectors read only *.prom: the temporary name is another.
    QSaveFile f(folder + QStringLiteral("/ruradiz.prom"));
    const QByteArray bytes = statusPrometheus(s);
    // A short write counts as a failure. Until commit succeeds the earlier ruradiz.prom stays as
    // it was, and an uncommitted temporary file is dropped with f.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) return failed(f.errorString());
    // Has to follow the commit, as the folder holds the new file under its final name only from
    // then on.
    syncFolder(folder);
    return {};
}
