#pragma once

#include "jobs/outcome.h"
#include "jobs/recalc/recalctables.h"

class JobContext;

// The recalculation run: every current-year company marked in the company list gets its stock
// and account balances reset and rebuilt. FailedAndReported when a company's turn ended early (its
// line says why; the online flag the turn cleared is set again first); a Failure when the run
// cannot start.
Outcome dguncellestir(JobContext& c, RecalcTables t);
