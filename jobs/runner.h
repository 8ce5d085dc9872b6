#pragma once

#include <QString>

class Assistant;

// One run of a job for --run, with its timer's time-of-day and window conditions taken as met.
enum class JobOutcome { Ran, Failed, NotAvailable };
JobOutcome runJob(Assistant& a, const QString& job);
bool jobAvailable(const QString& job);
