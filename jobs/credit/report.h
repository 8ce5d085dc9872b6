#pragma once

#include "jobs/activity.h"
#include "vcxler/decimal.h"
#include "vcxler/failure.h"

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

// A failure of the push itself (a set it needs is not open), shown as a data error 0 is.
inline std::unexpected<Failure> shownFailure(const QString& message) {
    return failed(DbError(0, message).display());
}

// Runs `work` at the edge of the data layer, as attempt() does, keeping the error's number: the
// Failure's text is the box's "Error No (" + number + ") : " + message. An amount beyond what
// the product's columns hold (DecimalError) counts as error 0.
template <class F> auto shownAttempt(F&& work) -> Result<decltype(work())> {
    try {
        return resultOf(work);
    } catch (const DbError& e) {
        return failed(e.display());
    } catch (const DecimalError& e) {
        return failed(DbError(0, QString::fromUtf8(e.what())).display());
    }
}
