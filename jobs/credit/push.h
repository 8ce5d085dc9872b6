#pragma once

#include "jobs/credit/gelen.h"

class Assistant;

namespace credit {

// Pushes a company's credit list on the path its parameters choose, writes the log lines into
// `logFile`, marks the sales and appends the closing line. False when anything failed (reported).
bool pushCompany(Assistant& a, const QString& firma, const CompanyRead& read, const QString& logFile);

} // namespace credit
