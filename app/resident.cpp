#include "app/resident.h"

#include "jobs/assistant.h"
#include "jobs/onlineflag.h"
#include "jobs/systemtables.h"
#include "jobs/timetable.h"
#include "ui/frmmain.h"

#include <memory>

frmmain* openResident(Assistant& a, const std::vector<Job>& jobs) {
    openSystemTables(a);
    // A flag left false by a run that died comes back before any job starts.
    recoverOnlineFlags(a);
    std::unique_ptr<frmmain> w(frmmain::open(a));
    detectCreditColumn(a);
    startTimetable(a, jobs);
    return w.release();
}
