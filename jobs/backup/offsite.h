#pragma once

#include "config/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class JobContext;

// Notes a company's verified archive as owed to the destination off the machine ([offsite]
// target); nothing when no target is set. The failure says why the note could not be kept.
Result<> oweOffsite(const JobContext& c, const QString& database, const QString& archive);

// One pass of the copy off the machine: every archive owed is copied (a copy that failed before,
// or was cut off, included), each with its line, then copies older than [offsite] keep_days are
// retired there. True when nothing owed is left unsent (also when no target is set).
bool copyOffsite(JobContext& c);

// How the copies of one company database stand, from the record of copies.
struct OffsiteStanding {
    QString database;
    QDateTime lastCopy;    // the newest copy made; invalid when none
    QDateTime lastFailure; // the last failed try of a copy still owed; invalid when none
    QString lastError;
    int owed = 0;

    bool failing() const { return lastFailure.isValid(); }
    // Whole days from the last copy to `today`; -1 when there is none.
    int ageDays(const QDate& today) const { return lastCopy.isValid() ? int(lastCopy.date().daysTo(today)) : -1; }
    // No copy, one older than `warnDays`, or a copy that failed: the company's backups are at risk
    // of going with the machine.
    bool atRisk(const QDate& today, int warnDays) const {
        return failing() || !lastCopy.isValid() || ageDays(today) > warnDays;
    }
};

// By database, for the tray, --history and mail; empty when no target is set. A record that
// cannot be read gives a failure.
Result<std::vector<OffsiteStanding>> offsiteStandings(const JobContext& c);
// The standing of `database` among `all`; an empty one (no copy) when it has none.
OffsiteStanding offsiteStandingOf(const std::vector<OffsiteStanding>& all, const QString& database);
