// The transfer limits of the installation settings: read where set, defaults where missing or unusable.
#include "config/installsettings.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"

#include <gtest/gtest.h>

TEST(InstallSettings, TransferLimitsOfBothServersAreReadOrKeepTheirDefaults) {
    TempDir dir;
    const struct {
        const char* ini;
        int ftpMinRate, updateConnect, updateStall, updateMinRate;
    } cases[] = {
        {"", 1024, 20, 60, 1024},
        {"[ftp]\nmin_rate=4096\n[update]\nconnect_timeout=7\nstall_timeout=9\nmin_rate=512\n", 4096, 7, 9, 512},
        // The [ftp] limits are not the update server's.
        {"[ftp]\nconnect_timeout=3\nstall_timeout=4\n", 1024, 20, 60, 1024},
        {"[ftp]\nmin_rate=0\n[update]\nconnect_timeout=-1\nstall_timeout=abc\nmin_rate=\n", 1024, 20, 60, 1024},
    };
    for (const auto& c : cases) {
        writeFile(dir.file("ruradiz.ini"), c.ini);
        const InstallSettings s = InstallSettings::load(dir.file("ruradiz.ini"));
        EXPECT_EQ(s.ftpMinRate, c.ftpMinRate) << c.ini;
        EXPECT_EQ(s.update.connectTimeout, c.updateConnect) << c.ini;
        EXPECT_EQ(s.update.stallTimeout, c.updateStall) << c.ini;
        EXPECT_EQ(s.update.minRate, c.updateMinRate) << c.ini;
    }
}
