// The folder copy off the machine on its own, in both builds: archives of no, one and several
// 4 MiB pieces (the last one short or whole) arrive whole under their name, replacing an earlier
// copy, and leave no temporary file; a quit leaves nothing.
#include "base/executor.h"
#include "jobs/backup/offsitedestination.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(OffsiteFolder, ArchivesOfAnyNumberOfPiecesArriveWholeUnderTheirName) {
    TempDir home, away;
    auto folder = folderDestination(away.path() + '/');
    ASSERT_TRUE(folder->open());
    for (const qint64 size : {qint64(0), qint64(1000), qint64(4 << 20), qint64((9 << 20) + 12345)}) {
        SCOPED_TRACE(size);
        for (const char fill : {'a', 'b'}) { // the second replaces the first
            QByteArray bytes(size, fill);
            for (qint64 i = 0; i < size; i += 4093)
                bytes[i] = char(i >> 12);
            writeFile(home.file("ABC_2026_2026_3_7.zip"), bytes);
            const Result<> put = folder->put(home.file("ABC_2026_2026_3_7.zip"), "ABC_2026_2026_3_7.zip");
            ASSERT_TRUE(put) << put.error().text.toStdString();
            EXPECT_EQ(readFile(away.file("ABC_2026_2026_3_7.zip")), bytes);
            EXPECT_EQ(QDir(away.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList{"ABC_2026_2026_3_7.zip"});
        }
    }
}

TEST(OffsiteFolder, AQuitLeavesNeitherTheCopyNorItsTemporary) {
    TempDir home, away;
    auto folder = folderDestination(away.path() + '/');
    ASSERT_TRUE(folder->open());
    writeFile(home.file("ABC_2026_2026_3_7.zip"), QByteArray(9 << 20, 'q'));
    Executor::quit();
    const Result<> put = folder->put(home.file("ABC_2026_2026_3_7.zip"), "ABC_2026_2026_3_7.zip");
    Executor::resetQuit();
    EXPECT_FALSE(put);
    EXPECT_TRUE(QDir(away.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}
