#pragma once

// A timer's handler says that it ran its job at this event, and how the run ended; the history
// records it (tickRecorded). An event that did not run the job says nothing.
void noteRun(bool ok);
// A job called by its schedule says that it returned at once without running (its guard), so
// that no end is recorded for the call.
void noteNoRun();
