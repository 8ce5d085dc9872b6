#pragma once

#include "vcxler/failure.h"

class JobContext;
struct SystemTables;

// The recalculation run: every current-year company marked in the company list gets its stock
// and account balances reset and rebuilt. False when a company's turn ended early (its line says
// why; the online flag the turn cleared is set again first); a failure when the run cannot start.
Result<bool> dguncellestir(JobContext& c, SystemTables& t);
