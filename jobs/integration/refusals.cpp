/*
 * Keeps the keys noted on the current day in IntegrationState, so that a repeated log line appears
 * once a day.
 */
#include "jobs/integration/refusals.h"

#include "jobs/integration/integrationstate.h"
#include "jobs/jobcontext.h"

bool seenToday(const JobContext& c, const IntegrationState& s, const QString& key) {
    return s.refusalDay == c.today() && s.refusals.contains(key);
}

bool firstToday(const JobContext& c, IntegrationState& s, const QString& key) {
    const QString day = c.today();
    // The first key of a new day drops those of the day before.
    if (s.refusalDay != day) {
        s.refusalDay = day;
        s.refusals.clear();
    }
    if (s.refusals.contains(key)) return false;
    s.refusals.insert(key);
    return true;
}

void lineOnce(JobContext& c, IntegrationState& s, const QString& key, const Activity& line) {
    if (firstToday(c, s, key)) c.activityLog().add(line);
}
