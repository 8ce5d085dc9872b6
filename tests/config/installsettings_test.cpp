#include "config/installsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The [backup] entries: a bad value keeps the default rather than switching anything off.
TEST(InstallSettings, BackupEntries) {
    struct Case {
        const char* text;
        int zipThreads;
        bool verify;
    };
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
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        const InstallSettings s = InstallSettings::load(path);
        EXPECT_EQ(s.zipThreads, c.zipThreads);
        EXPECT_EQ(s.verifyBackups, c.verify);
    }
}

} // namespace
