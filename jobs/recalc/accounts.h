#pragma once

#include "jobs/recalc/sources.h"
#include "jobs/recalc/statement.h"

class Turn;
struct WorkingSets;

// The account phase: resets, then each account's opening sheets and movement summaries.
Result<> accountPhase(Turn& t, const WorkingSets& ws);

QStringList accountResets();
// Steps A and B of one account.
ItemProgram accountProgram(long long account, const std::vector<OpeningRow>& openings,
                           const std::vector<MovementRow>& movements);
