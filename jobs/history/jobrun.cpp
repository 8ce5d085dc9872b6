#include "jobs/history/jobrun.h"

#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/history/runnote.h"
#include "jobs/history/standing.h"
#include "jobs/scheduler/tick.h"

namespace {
// `quietWhenWell`: a timer's run that went well and said nothing is not written to the file
// (the upload window passes every second); its listeners still learn of it.
void record(const JobContext& a, const Job& job, bool ok, qsizetype firstLine, bool timed, const QString& thrown = {},
            bool quietWhenWell = false) {
    History* h = History::of(a);
    if (!h) return;
    QString firstError;
    if (!ok) {
        const QStringList& lines = a.lines();
        for (qsizetype i = firstLine; i < lines.size() && firstError.isEmpty(); ++i)
            if (isErrorLine(lines[i])) firstError = lines[i];
        if (firstError.isEmpty()) firstError = thrown.isEmpty() && firstLine < lines.size() ? lines.last() : thrown;
    }
    h->record({.job = job.name,
               .status = ok ? 0 : 3,
               .firstError = firstError,
               .when = a.clock.now(),
               .timed = timed,
               .quiet = quietWhenWell && ok && firstLine == a.lines().size()});
}
} // namespace

namespace {
thread_local bool* skipped = nullptr;
} // namespace

void noteNoRun() {
    if (skipped) *skipped = true;
}

bool runRecorded(Assistant& a, const Job& job) {
    const qsizetype from = a.lines().size();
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
        record(a, job, false, from, true, tickErrorLine(a, a.scheduler, e.message));
        throw;
    } catch (const std::exception& e) {
        record(a, job, false, from, true, tickErrorLine(a, a.scheduler, QString::fromUtf8(e.what())));
        throw;
    }
    if (!noRun) record(a, job, ok, from, true);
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
    const qsizetype from = a.lines().size();
    std::optional<bool> ran;
    std::optional<bool>* outer = noted;
    noted = &ran;
    struct Restore {
        std::optional<bool>*& slot;
        std::optional<bool>* value;
        ~Restore() { slot = value; }
    } restore{noted, outer};
    job.tick(a);
    if (ran) record(a, job, *ran, from, true, {}, true);
}

void recordRun(const JobContext& c, const Job& job, bool ok) {
    record(c, job, ok, 0, false);
}
