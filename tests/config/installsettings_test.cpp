// The history, backup-age and catch-up settings: a value out of range or no number keeps the default.
#include "config/installsettings.h"
#include "tests/support/station.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(InstallSettings, HistoryBackupAgeAndCatchUp) {
    struct Case {
        const char* ini;
        int keepDays, warnDays;
        bool catchUp;
    } cases[] = {
        {"", 90, 2, false},
        {"[log]\nkeep_days=30\n[backup]\nwarn_after_days=0\n[schedule]\ncatch_up=1\n", 30, 0, true},
        {"[log]\nkeep_days= 7 \n[schedule]\ncatch_up=true\n", 7, 2, true},
        {"[log]\nkeep_days=0\n[backup]\nwarn_after_days=-1\n[schedule]\ncatch_up=evet\n", 90, 2, false},
        {"[log]\nkeep_days=on\n[backup]\nwarn_after_days=2g\n", 90, 2, false},
        {"[ftp]\nkeep_days=5\ncatch_up=1\n", 90, 2, false}, // in another section
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        QFile f(dir.file("ruradiz.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        f.close();
        const InstallSettings s = InstallSettings::load(dir.file("ruradiz.ini"));
        EXPECT_EQ(s.logKeepDays, c.keepDays);
        EXPECT_EQ(s.warnAfterDays, c.warnDays);
        EXPECT_EQ(s.catchUp, c.catchUp);
    }
}
