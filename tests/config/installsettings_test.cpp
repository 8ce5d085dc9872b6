// The installation settings: read where set, defaults where missing or unusable.
#include "config/installsettings.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The [backup] entries: a bad value keeps the default rather than switching anything off.
TEST(InstallSettings, BackupEntries) {
    // One file text and the values expected from it; zipThreads 0 and verify true are what an
    // empty file gives.
    struct Case {
        const char* text;
        int zipThreads;
        bool verify;
    };
    // The thread count is taken up to 64, blanks around it ignored: 64 stays 64, while 65, -2 and
    // a word give 0. Only "0" and "false" switch verify off here; "yes" and an empty value leave
    // it on.
    const Case cases[] = {
        {"", 0, true},
        {"[backup]\nzip_threads=3\nverify=0\n", 3, false},
        {"[backup]\nzip_threads= 12 \nverify=false\n", 12, false},
        {"[backup]\nzip_threads=0\nverify=1\n", 0, true},
        {"[backup]\nzip_threads=-2\nverify=yes\n", 0, true},
        {"[backup]\nzip_threads=dört\nverify=\n", 0, true},
        {"[backup]\nzip_threads=64\n", 64, true},
        {"[backup]\nzip_threads=65\n", 0, true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ruradiz.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QFile f(path);
        // The same path serves every case, so the old text must be cut off, or the tail of a
        // longer one would stay behind a shorter one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        // Closed before loading, because load opens the path by itself and would miss bytes still
        // in this file's buffer.
        f.close();
        const InstallSettings s = InstallSettings::load(path);
        EXPECT_EQ(s.zipThreads, c.zipThreads);
        EXPECT_EQ(s.verifyBackups, c.verify);
    }
}

// Retirement and the restore test: unusable values keep everything and test nothing.
TEST(InstallSettings, RetirementAndRestoreTestEntries) {
    const struct {
        const char* ini;
        // Zero is a value of its own for keep_min, so keep_min=0 is kept while -1 and "x" fall
        // back to 3. For keep_days zero is also the default, which an empty value or a word gives.
        int keepDays, keepMin;
        // True unless the entry says "0" or "false"; an unknown word such as "hayır" therefore
        // keeps the files.
        bool keepBak;
        // A time is taken as hours and minutes only: "03:15" is kept, while "25:00" and "3:15:00"
        // both give an empty text.
        const char* restoreTest;
    } cases[] = {
        {"", 0, 3, true, ""},
        {"[backup]\nkeep_days=14\nkeep_min=0\nkeep_bak=0\nrestore_test=03:15\n", 14, 0, false, "03:15"},
        {"[backup]\nkeep_days=\nkeep_min=5\nkeep_bak=false\nrestore_test=\n", 0, 5, false, ""},
        {"[backup]\nkeep_days=0\nkeep_min=-1\nkeep_bak=hayır\nrestore_test=25:00\n", 0, 3, true, ""},
        {"[backup]\nkeep_days=iki\nkeep_min=x\nkeep_bak=1\nrestore_test=3:15:00\n", 0, 3, true, ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        writeFile(dir.file("ruradiz.ini"), c.ini);
        const InstallSettings s = InstallSettings::load(dir.file("ruradiz.ini"));
        EXPECT_EQ(s.keepDays, c.keepDays) << c.ini;
        EXPECT_EQ(s.keepMin, c.keepMin) << c.ini;
        EXPECT_EQ(s.keepBak, c.keepBak) << c.ini;
        EXPECT_EQ(s.restoreTestTime, c.restoreTest) << c.ini;
    }
}

// Each limit falls back alone and zero is no limit that can be set: min_rate=0 gives 1024,
// connect_timeout=-1 gives 20 and stall_timeout=abc gives 60.
TEST(InstallSettings, TransferLimitsOfBothServersAreReadOrKeepTheirDefaults) {
    TempDir dir;
    const struct {
        const char* ini;
        // Both sections have a min_rate, so the second case gives them different numbers, 4096 and
        // 512, to show a mix-up.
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

// The history, backup-age and catch-up settings: a value out of range or no number keeps the default.
TEST(InstallSettings, HistoryBackupAgeAndCatchUp) {
    struct Case {
        const char* ini;
        // The two treat zero differently: warn_after_days=0 is kept as 0, but keep_days=0 is out
        // of range and gives 90.
        int keepDays, warnDays;
        // Off by default, so the rule is the reverse of verify: "1" and "true" switch it on, and
        // an unknown word such as "evet" leaves it off.
        bool catchUp;
    } cases[] = {
        {"", 90, 2, false},
        {"[log]\nkeep_days=30\n[backup]\nwarn_after_days=0\n[schedule]\ncatch_up=1\n", 30, 0, true},
        {"[log]\nkeep_days= 7 \n[schedule]\ncatch_up=true\n", 7, 2, true},
        {"[log]\nkeep_days=0\n[backup]\nwarn_after_days=-1\n[schedule]\ncatch_up=evet\n", 90, 2, false},
        {"[log]\nkeep_days=on\n[backup]\nwarn_after_days=2g\n", 90, 2, false},
        {"[ftp]\nkeep_days=5\ncatch_up=1\n", 90, 2, false}, // in another section
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        QFile f(dir.filePath(QStringLiteral("ruradiz.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        f.close();
        const InstallSettings s = InstallSettings::load(dir.filePath(QStringLiteral("ruradiz.ini")));
        // For the last case this must still be 90, though a keep_days=5 stands in the file under
        // [ftp].
        EXPECT_EQ(s.logKeepDays, c.keepDays);
        EXPECT_EQ(s.warnAfterDays, c.warnDays);
        EXPECT_EQ(s.catchUp, c.catchUp);
    }
}

// The copy off the machine: the password as the update server's is read, keep_min falling back to the backup's.
TEST(InstallSettings, OffsiteEntries) {
    struct Case {
        const char* ini;
        // Blanks around the value go, while the port, the closing slash and the backslashes of a
        // network path stay as written.
        const char* target;
        // From " s;#=p " the outer blanks go and "s;#=p" remains: neither ; nor # starts a comment
        // inside the value, and only the first = parts the name from it.
        const char* password;
        bool tls;
        // keepMin has two steps to fall back on: with keep_min=7 under [backup] and none under
        // [offsite] it is 7, and with no usable number in either it is 3.
        int keepDays, keepMin, warnDays;
    } cases[] = {
        {"", "", "", false, 0, 3, 2},
        {"[offsite]\ntarget= ftp://nas:2121/yedek/ \nuser=u\npassword= s;#=p \ntls=1\nca_file=/etc/ca.pem\n"
         "keep_days=14\nkeep_min=5\nwarn_after_days=1\n",
         "ftp://nas:2121/yedek/", "s;#=p", true, 14, 5, 1},
        {"[backup]\nkeep_min=7\n[offsite]\ntarget=\\\\NAS\\yedek\\\n", "\\\\NAS\\yedek\\", "", false, 0, 7, 2},
        {"[offsite]\nkeep_days=-1\nkeep_min=x\nwarn_after_days=\ntls=evet\n", "", "", false, 0, 3, 2},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        QFile f(dir.filePath(QStringLiteral("ruradiz.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        f.close();
        const InstallSettings s = InstallSettings::load(dir.filePath(QStringLiteral("ruradiz.ini")));
        // The expected texts are UTF-8 in the source, so they are decoded before being compared
        // with the loaded strings.
        EXPECT_EQ(s.offsite.target, QString::fromUtf8(c.target));
        EXPECT_EQ(s.offsite.password, QString::fromUtf8(c.password));
        EXPECT_EQ(s.offsite.tls, c.tls);
        EXPECT_EQ(s.offsite.keepDays, c.keepDays);
        EXPECT_EQ(s.offsite.keepMin, c.keepMin);
        EXPECT_EQ(s.offsite.warnAfterDays, c.warnDays);
    }
}

} // namespace
