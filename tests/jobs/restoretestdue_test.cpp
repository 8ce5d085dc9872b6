// When the weekly restore test is due: from its minute of the day, a week after the last one.
#include "jobs/assistant.h"
#include "jobs/backup/restoretest.h"
#include "tests/support/core_app.h"
#include "tests/support/station.h"

#include <gtest/gtest.h>

TEST(RestoreTestDue, FromItsMinuteOnceAWeek) {
    coreApp();
    TempDir root;
    RecordingPrompter prompter;
    FakeClock clock;
    InstallSettings install;
    Assistant a(Paths(root.path()), install, prompter, clock);
    const auto at = [&](int day, int h, int m) { clock.set(QDateTime(QDate(2026, 3, day), QTime(h, m))); };

    at(7, 3, 0);
    EXPECT_FALSE(restoreTestDue(a)) << "off by default";
    a.install.restoreTestTime = "03:15";
    EXPECT_FALSE(restoreTestDue(a)) << "not before its minute";
    at(7, 3, 15);
    EXPECT_TRUE(restoreTestDue(a)) << "never tested";
    noteRestoreTest(a);
    at(7, 23, 59);
    EXPECT_FALSE(restoreTestDue(a));
    at(13, 12, 0);
    EXPECT_FALSE(restoreTestDue(a)) << "six days later";
    at(14, 3, 14);
    EXPECT_FALSE(restoreTestDue(a));
    at(14, 3, 15);
    EXPECT_TRUE(restoreTestDue(a)) << "a week later, at its minute";
    at(1, 4, 0);
    EXPECT_TRUE(restoreTestDue(a)) << "a clock set back does not stop it for good";
}
