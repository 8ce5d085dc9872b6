#include "app/resident.h"

#include "app/notices.h"

#include "base/executor.h"
#include "jobs/assistant.h"
#include "jobs/history/interrupted.h"
#include "jobs/history/standing.h"
#include "jobs/onlineflag.h"
#include "jobs/runner.h"
#include "jobs/scheduler/catchup.h"
#include "jobs/systemtables.h"
#include "jobs/timetable.h"
#include "platform/process.h"
#include "platform/quitrequest.h"
#include "ui/frmmain.h"
#include "ui/qtprompter.h"
#include "ui/traystatus.h"
#include "vcxler/failure.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

namespace {
Result<frmmain*> openResidentSteps(Assistant& a, const std::vector<Job>& jobs, Runner* runner) {
    History* history = History::attach(a.context, true);
    openSystemTables(a.context, a.tables);
    // A run that died is recorded, its flag comes back and its temporaries go before any job starts.
    recoverInterruptedRuns(a.context, a.tables);
    Result<frmmain*> opened = frmmain::open(a);
    if (!opened) return opened;
    std::unique_ptr<frmmain> w(*opened);
    if (const Result<bool> credit = detectCreditColumn(a.tables, a.credit); !credit)
        return std::unexpected(credit.error());
    showStanding(w->trayIcon(), *new Standing(a.context, a.tables, a.running, history, w.get()));
    new RunNotices(a, history, true, w.get());
    if (runner)
        a.runWork = [runner](const QString& name, const QString& resource, std::function<void(Assistant&)> work) {
            return runner->startOnce(name, resource, std::move(work));
        };
    startTimetable(a, jobs, runner);
    startCatchUp(a, jobs);
    return w.release();
}
} // namespace

Result<frmmain*> openResident(Assistant& a, const std::vector<Job>& jobs, Runner* runner) {
    return flat(shownAttempt([&] { return openResidentSteps(a, jobs, runner); }));
}

namespace {
// Windows shows its list of programs that still run about five seconds after the end of the
// session begins; a backup stopped on the server, the flag, the temporaries and the history need
// the rest of that.
constexpr std::chrono::seconds sessionEndWait{3};
constexpr std::chrono::seconds sessionCutOffWait{1};
} // namespace

int runResidentLoop(Assistant& a, QtPrompter& prompter, frmmain* opened, ResidentRunner workers) {
    QPointer<frmmain> window(opened);
    // Releasing the window ends the loop.
    QObject::connect(window.data(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    auto closePrompts = [&] {
        // The quit is marked before a box closes: the work the box lets go on sees it at its next
        // safe point, and its reads, begun after the quit, are not cancelled under way.
        Executor::quit();
        prompter.closeAll();
        if (workers.prompter) workers.prompter->closeAll();
    };
    QuitRequest quit([&] {
        closePrompts();
        stopTimetable(a);
        // exit, not quit: nothing may ask the window first, and every loop ends, so nothing is
        // deleted under a handler that still runs in one.
        QCoreApplication::exit(0);
    });
    // The end of the session: the system ends the process a few seconds after the answer, so the
    // quit is the same with a bound inside those seconds, and what it cuts off is set back first.
    quit.onSessionEnd([&] { return workers.runner && workers.runner->working(); },
                      [&] {
                          closePrompts();
                          stopTimetable(a);
                          a.runWork = nullptr;
                          if (workers.runner && !workers.runner->quit(sessionEndWait, sessionCutOffWait).isEmpty()) {
                              recoverInterruptedRuns(a.context, a.tables, true);
                              endProcessNow(0);
                          }
                          QCoreApplication::exit(0);
                      });
    const int rc = QCoreApplication::exec();
    stopTimetable(a);
    a.runWork = nullptr;
    if (workers.runner) {
        // What the jobs still ask is in the activity list; their boxes take the default answer.
        closePrompts();
        const QStringList cutOff = workers.runner->quit(std::chrono::seconds(a.context.install.quitWaitSeconds));
        if (!cutOff.isEmpty()) {
            // Their threads are still inside a server's call: this thread sets back what they
            // changed and ends the process under them.
            recoverInterruptedRuns(a.context, a.tables, true);
            quit.remove();
            endProcessNow(rc);
        }
    }
    quit.remove();
    if (window) delete window.data();
    return rc;
}
