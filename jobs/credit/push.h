#pragma once

#include "jobs/credit/gelen.h"

class JobContext;
struct CreditState;

namespace credit {

// Pushes a company's credit list on the path its parameters choose, writes the log lines into
// `logFile`, marks the sales and appends the closing line. A failure has been reported when it is
// returned; an account left out because its amounts do not fit fails the run after the closing line.
Result<> pushCompany(JobContext& c, CreditState& s, const QString& firma, const CompanyRead& read,
                     const QString& logFile);

} // namespace credit
