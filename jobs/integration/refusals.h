#pragma once

#include "jobs/activity.h"

#include <QString>

class JobContext;
struct IntegrationState;

// Lines about a name that a job must leave alone for now (a hostile name, a file still waiting
// to be sent) come once per name, reason and day, not at every tick.

// True the first time `key` is seen today; later calls on that day give false.
bool firstToday(const JobContext& c, IntegrationState& s, const QString& key);
// Whether `key` was noted today, without noting it.
bool seenToday(const JobContext& c, const IntegrationState& s, const QString& key);
// Appends `line` the first time `key` is seen today.
void lineOnce(JobContext& c, IntegrationState& s, const QString& key, const Activity& line);
