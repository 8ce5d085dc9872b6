#pragma once

#include "config/result.h"
#include "jobs/activity.h"
#include "vcxler/decimal.h"

#include <QString>

class JobContext;

// How the credit push reports.

// "[" dd/mm/yyyy "] [" hh:mm:ss "] " + firma + text, appended to the activity list.
void creditLine(JobContext& c, Activity::Kind kind, const QString& firma, const QString& text);
// The "Hata Uyarısı" message box of a failure.
void errorBox(JobContext& c, const Failure& f);
// The component's notice "DLL kurulumu yapılmamış", 0.8 seconds.
void dllNotice(JobContext& c);
// The component failed: its reason as the company's line, then the notice. Returns the failure.
std::unexpected<Failure> componentFailure(JobContext& c, const QString& firma, const Failure& f);
