#include "jobs/history/jobrun.h"

#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/history/runnote.h"
#include "jobs/history/standing.h"
#include "jobs/scheduler/tick.h"

namespace {
// `own`: the lines the run made on its thread, not those other threads appended meanwhile.
// `quietWhenWell`: a timer's run that went well and said nothing is not written to the file
// (the upload window passes every second); its listeners still learn of it.
void record(const JobContext& c, const Job& job, bool ok, const QStringList& own, bool timed,
            const QString& thrown = {}, bool quietWhenWell = false) {
    History* h = History::of(c);
    if (!h) return;
    QString firstError;
    if (!ok) {
        for (const QString& line : own)
            if (isErrorLine(line)) {
                firstError = line;
                break;
            }
        if (firstError.isEmpty()) firstError = thrown.isEmpty() && !own.isEmpty() ? own.last() : thrown;
    }
    h->record({.job = job.name,
               .status = ok ? 0 : 3,
               .firstError = firstError,
               .when = c.clock.now(),
               .timed = timed,
               .quiet = quietWhenWell && ok && own.isEmpty()});
}
} // namespace

RunLines::RunLines() : tap([this](const QString& line) { own << line; }) {}

namespace {
thread_local bool* skipped = nullptr;
} // namespace

void noteNoRun() {
    if (skipped) *skipped = true;
}

bool runRecorded(Assistant& a, const Job& job) {
    const RunLines run;
    bool noRun = false;
    bool* outer = skipped;
    skipped = &noRun;
    struct Restore {
        bool*& slot;
        bool* value;
        ~Restore() { slot = value; }
    } restore{skipped, outer};
    bool ok = false;
    try {
        ok = job.run(a);
    } catch (const DbError& e) {
        record(a, job, false, run.lines(), true, tickErrorLine(a, a.scheduler, e.message));
        throw;
    } catch (const std::exception& e) {
        record(a, job, false, run.lines(), true, tickErrorLine(a, a.scheduler, QString::fromUtf8(e.what())));
        throw;
    }
    if (!noRun) record(a, job, ok, run.lines(), true);
    return ok;
}

namespace {
// The outcome noted by the handler running on this thread, if it ran its job.
thread_local std::optional<bool>* noted = nullptr;
} // namespace

void noteRun(bool ok) {
    if (noted) *noted = noted->value_or(true) && ok;
}

void tickRecorded(Assistant& a, const Job& job) {
    const RunLines run;
    std::optional<bool> ran;
    std::optional<bool>* outer = noted;
    noted = &ran;
    struct Restore {
        std::optional<bool>*& slot;
        std::optional<bool>* value;
        ~Restore() { slot = value; }
    } restore{noted, outer};
    job.tick(a);
    if (ran) record(a, job, *ran, run.lines(), true, {}, true);
}

void recordRun(const JobContext& c, const Job& job, bool ok, const RunLines& run) {
    record(c, job, ok, run.lines(), false);
}
