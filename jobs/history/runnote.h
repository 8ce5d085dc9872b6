#pragma once

// A timer's handler says that it ran its job at this event, and how the run ended; the history
// records it (tickRecorded). An event that did not run the job says nothing.
void noteRun(bool ok);
