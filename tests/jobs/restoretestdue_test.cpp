// When the weekly restore test is due: from its minute of the day, a week after the last one.
#include "jobs/assistant.h"
#include "jobs/backup/restoretest.h"
#include "tests/support/core_app.h"
#include "tests/support/station.h"

#include <gtest/gtest.h>

// Moves one assistant's clock through March 2026 and asks at each moment whether the test is due.
// The only run is noted on the 7th at 03:15, so every later answer is measured from there.
TEST(RestoreTestDue, FromItsMinuteOnceAWeek) {
    coreApp();
    TempDir root;
    RecordingPrompter prompter;
    FakeClock clock;
    InstallSettings install;
    Assistant a(Paths(root.path()), install, prompter, clock);
    const auto at = [&](int day, int h, int m) { clock.set(QDateTime(QDate(2026, 3, day), QTime(h, m))); };

    at(7, 3, 0);
    EXPECT_FALSE(restoreTestDue(a.context)) << "off by default";
    a.context.install.restoreTestTime = "03:15";
    EXPECT_FALSE(restoreTestDue(a.context)) << "not before its minute";
    at(7, 3, 15);
    EXPECT_TRUE(restoreTestDue(a.context)) << "never tested";
    noteRestoreTest(a.context);
    at(7, 23, 59);
    EXPECT_FALSE(restoreTestDue(a.context));
    at(13, 12, 0);
    EXPECT_FALSE(restoreTestDue(a.context)) << "six days later";
    at(14, 3, 14);
    EXPECT_FALSE(restoreTestDue(a.context));
    // Seven days after the 7th is the 14th, and 03:15 is the first minute that counts.
    at(14, 3, 15);
    EXPECT_TRUE(restoreTestDue(a.context)) << "a week later, at its minute";
    // The 1st lies six days before the noted run, so a plain "seven days have passed" check would
    // stay false here.
    at(1, 4, 0);
    EXPECT_TRUE(restoreTestDue(a.context)) << "a clock set back does not stop it for good";
}
