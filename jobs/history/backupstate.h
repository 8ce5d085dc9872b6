#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class LocalSet;

// The backups of one company marked for backup, by the `backups` table and the files it names.
struct CompanyBackup {
    QString firma;
    QString database;
    // The latest row of the company.
    QDateTime last;
    QString lastFile;
    qint64 lastSize = -1;             // -1: the file is not there
    std::optional<bool> lastVerified; // unknown when the table keeps no verification
    // The latest row whose file is there, not empty and not found bad by its verification.
    QDate lastGood;

    // Whole days from the last good backup to `today`; -1 when there is none.
    int ageDays(const QDate& today) const { return lastGood.isValid() ? int(lastGood.daysTo(today)) : -1; }
    // No good backup at all, or one older than `warnDays`.
    bool tooOld(const QDate& today, int warnDays) const { return !lastGood.isValid() || ageDays(today) > warnDays; }
};

// The companies the backup run takes (yedek set, not "Tervan"), in list order, each with its
// backups. Rows of one day share their date; the later row counts.
std::vector<CompanyBackup> companyBackups(const LocalSet& firmalar, const LocalSet& backups);
