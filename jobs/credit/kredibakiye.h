#pragma once

#include "jobs/credit/credittables.h"
#include "jobs/outcome.h"

#include <optional>

class JobContext;
class JobTimer;
struct CreditState;

// The credit push over every company marked for it. False when a company failed (reported).
bool kredibakiye(JobContext& c, CreditTables t, CreditState& s);

// The opening of the main window: with the credit column in the company list (s.kbakiye), one
// push, then tmr_kredibakiye armed from the settings row.
void kredibakiyeOpening(JobContext& c, CreditTables t, CreditState& s, JobTimer& timer);
// A tick of tmr_kredibakiye: settings row re-read, timer off, one push, timer re-armed.
std::optional<Outcome> kredibakiyeTick(JobContext& c, CreditTables t, CreditState& s, JobTimer& timer);
// 60 000 ms times the settings row's kredibakiye; 0 minutes (or less, or no such column) leaves
// the timer stopped. Long intervals are held at the longest a timer takes.
void armCreditTimer(JobContext& c, CreditTables t, JobTimer& timer);
