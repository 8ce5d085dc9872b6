#include "jobs/history/jobrun.h"

#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/history/runnote.h"
#include "jobs/scheduler/tick.h"

namespace {
// `own`: the lines the run made on its thread, not those other threads appended meanwhile.
// `endingLine`: the tick's error line for a run-ending Failure, written after the record.
// `quietWhenWell`: a timer's run that went well and said nothing is not written to the file
// (the upload window passes every second); its listeners still learn of it.
void record(const JobContext& c, const Job& job, bool ok, const std::vector<Activity>& own, Trigger trigger,
            const QString& endingLine = {}, bool quietWhenWell = false) {
    History* h = History::of(c);
    if (!h) return;
    QString firstError;
    if (!ok) {
        for (const Activity& e : own)
            if (e.isError()) {
                firstError = activityLine(e);
                break;
            }
        if (firstError.isEmpty())
            firstError = endingLine.isEmpty() && !own.empty() ? activityLine(own.back()) : endingLine;
    }
    h->record({.job = job.name,
               .status = ok ? 0 : 3,
               .firstError = firstError,
               .when = c.clock.now(),
               .timed = trigger != Trigger::Command && trigger != Trigger::HandOver,
               .quiet = quietWhenWell && ok && own.empty(),
               .trigger = trigger,
               .entries = own});
}
} // namespace

RunLines::RunLines(const QString& job) : tap([this](const Activity& e) { own.push_back(e); }, job) {}

namespace {
thread_local bool* skipped = nullptr;
} // namespace

void noteNoRun() {
    if (skipped) *skipped = true;
}

Result<bool> runRecorded(Assistant& a, const Job& job, Trigger trigger) {
    const RunLines run(job.name);
    bool noRun = false;
    bool* outer = skipped;
    skipped = &noRun;
    struct Restore {
        bool*& slot;
        bool* value;
        ~Restore() { slot = value; }
    } restore{skipped, outer};
    const Result<bool> ran = runEntry(a, job);
    // The tick writes the error line after this; the record names it already.
    if (!ran)
        record(a, job, false, run.entries(), trigger, tickErrorLine(a, a.scheduler, ran.error().text));
    else if (!noRun)
        record(a, job, *ran, run.entries(), trigger);
    return ran;
}

namespace {
// The outcome noted by the handler running on this thread, if it ran its job.
thread_local std::optional<bool>* noted = nullptr;
} // namespace

void noteRun(bool ok) {
    if (noted) *noted = noted->value_or(true) && ok;
}

void tickRecorded(Assistant& a, const Job& job) {
    const RunLines run(job.name);
    std::optional<bool> ran;
    std::optional<bool>* outer = noted;
    noted = &ran;
    struct Restore {
        std::optional<bool>*& slot;
        std::optional<bool>* value;
        ~Restore() { slot = value; }
    } restore{noted, outer};
    job.tick(a);
    if (ran) record(a, job, *ran, run.entries(), Trigger::Timer, {}, true);
}

void recordRun(const JobContext& c, const Job& job, bool ok, const RunLines& run, Trigger trigger) {
    record(c, job, ok, run.entries(), trigger);
}
