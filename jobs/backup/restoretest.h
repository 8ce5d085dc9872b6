#pragma once

#include "jobs/backup/backuptables.h"
#include "jobs/outcome.h"

#include <QString>
#include <optional>

class JobContext;

// The scratch database a company's restore test fills: "<database>_ruradiz_test".
QString scratchDatabase(const QString& database);

// The restore test: for each company marked for backup (or only `company`, by its name or its
// database), its newest verified backup's archive restored into the scratch database, checked by
// the server and by the rows of its main tables against those noted at the backup, and dropped.
// A scratch database this command did not make is never touched. One line per company;
// FailedAndReported when a restore or its check failed, or there was nothing to test; a Failure
// when the company list cannot be read.
Outcome yedekdene(JobContext& c, RestoreTestTables t, const QString& company = QString());

// Whether the weekly test ([backup] restore_test=hh:mm) is due now: that minute of the day has
// come and the last test, as noted by noteRestoreTest, is a week old or there is none.
bool restoreTestDue(const JobContext& c);
void noteRestoreTest(const JobContext& c);

// The weekly test's timer event: the test when due, noted first so a failing one waits a week too.
std::optional<Outcome> yedekdeneTick(JobContext& c, RestoreTestTables t);
