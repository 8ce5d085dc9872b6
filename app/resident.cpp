#include "app/resident.h"

#include "jobs/assistant.h"
#include "jobs/history/standing.h"
#include "jobs/onlineflag.h"
#include "jobs/scheduler/catchup.h"
#include "jobs/systemtables.h"
#include "jobs/timetable.h"
#include "platform/quitrequest.h"
#include "ui/frmmain.h"
#include "ui/qtprompter.h"
#include "ui/traystatus.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

frmmain* openResident(Assistant& a, const std::vector<Job>& jobs) {
    History* history = History::attach(a, true);
    openSystemTables(a);
    // A flag left false by a run that died comes back before any job starts.
    recoverOnlineFlags(a);
    std::unique_ptr<frmmain> w(frmmain::open(a));
    detectCreditColumn(a);
    showStanding(w->trayIcon(), *new Standing(a, history, w.get()));
    startTimetable(a, jobs);
    startCatchUp(a, jobs);
    return w.release();
}

int runResidentLoop(Assistant& a, QtPrompter& prompter, frmmain* opened) {
    QPointer<frmmain> window(opened);
    // Releasing the window ends the loop.
    QObject::connect(window.data(), &QObject::destroyed, qApp, &QCoreApplication::quit);
    QuitRequest quit([&] {
        prompter.closeAll();
        for (QTimer* t : {&a.Timer1, &a.filedone, &a.ftp_exp, &a.ftp_imp, &a.tmr_kredibakiye, &a.exeyenileme})
            t->stop();
        // exit, not quit: nothing may ask the window first, and every loop ends, so nothing is
        // deleted under a handler that still runs in one.
        QCoreApplication::exit(0);
    });
    const int rc = QCoreApplication::exec();
    quit.remove();
    if (window)
        delete window.data();
    return rc;
}
