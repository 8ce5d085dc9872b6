// A quit request while a handler of the window waits in a message box: the handler ends on a
// window that still stands, and the window goes only after it.
#include "app/resident.h"
#include "jobs/assistant.h"
#include "tests/support/gui_app.h"
#include "tests/support/station.h"
#include "ui/frmmain.h"
#include "ui/qtprompter.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QPointer>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

TEST(ResidentQuit, RequestDuringAWindowHandlersBoxLetsTheHandlerEndFirst) {
    guiApp();
    Station& s = Station::shared();
    QtPrompter prompter;
    FakeClock clock(QDateTime(QDate(2026, 3, 7), QTime(7, 0, 0)));
    Assistant a(Paths(s.dir()), s.install(), prompter, clock);
    a.context.creds = s.credentials();
    a.tables.aconn = a.context.openOdbc("tervansys");
    QPointer<frmmain> w = openResident(a).value_or(nullptr);
    ASSERT_TRUE(w);

    bool handlerEnded = false, windowStoodThroughIt = false;
    // Tray item 1 with the settings table gone: the error box comes first, the window after it.
    QTimer::singleShot(100, [&] {
        a.tables.vizedar.reset();
        w->showSettings();
        handlerEnded = true;
        windowStoodThroughIt = !w.isNull();
    });
    QTimer::singleShot(700, [] { std::raise(SIGTERM); });
    EXPECT_EQ(runResidentLoop(a, prompter, w), 0);
    EXPECT_TRUE(handlerEnded);
    EXPECT_TRUE(windowStoodThroughIt) << "the window was deleted under the handler";
    EXPECT_TRUE(w.isNull()) << "and deleted once the handler had ended";
}
