#pragma once

#include "config/result.h"

#include <QString>

#include "jobs/systemtables.h"

class JobContext;

// The online flag of the settings row, cleared while a job works on the database the row names.
// Each clearing is recorded durably first (jobs/flagrecord.h), so a crash or a lost server never
// leaves it false: the next run sets it back before anything else.

// Records, then clears vizedar.online when the settings row names `database` and holds true.
// True when it cleared it. A Failure when the send is refused (the record is then removed).
Result<bool> clearOnline(JobContext& c, SettingsTable t, const QString& database);

// Sets the flag back when the row still names `database`, then removes the record. A Failure
// when refused; the record stays for the next run.
Result<> restoreOnline(JobContext& c, SettingsTable t, const QString& database);

// The flag clearOnline cleared (`cleared`), set back when the guard goes however the work ends;
// a refusal there is not reported (the work's own error is) and the record brings it back later.
// restore() sets it back now and says when that was refused.
class OnlineFlagGuard {
public:
    OnlineFlagGuard(JobContext& c, SettingsTable t, QString database, bool cleared)
        : c(c), t(t), database(std::move(database)), armed(cleared) {}
    ~OnlineFlagGuard();
    OnlineFlagGuard(const OnlineFlagGuard&) = delete;
    OnlineFlagGuard& operator=(const OnlineFlagGuard&) = delete;

    bool holds() const { return armed; }
    Result<> restore();

private:
    JobContext& c;
    SettingsTable t;
    QString database;
    bool armed;
};

// A record left by a process that no longer runs sets its flag back (while the row still names
// that database), with an activity line. A refused send leaves an error line and the record.
void recoverOnlineFlags(JobContext& c, SettingsTable t);

// The jobs of this process are cut off (a quit past its bound): their records become recoverable.
void releaseHeldOnlineFlags();
