// The figures of a refused backup, as its line gives them.
#include "jobs/backup/space.h"

#include <gtest/gtest.h>

TEST(BackupSpace, NeededRoundsUpFreeRoundsDown) {
    // Binary gigabytes, 2^30 bytes. One decimal is shown, so 12 1/3 of them are 12,4 as a need and
    // 12,3 as free room; a single byte already needs 0,1.
    constexpr qint64 gib = qint64(1) << 30;
    struct Case {
        qint64 bytes;
        const char* up;
        const char* down;
    } cases[] = {
        {0, "0,0", "0,0"},
        {1, "0,1", "0,0"},
        {gib, "1,0", "1,0"},
        {gib + 1, "1,1", "1,0"},
        {gib * 5 / 2, "2,5", "2,5"},
        {gib * 12 + gib / 3, "12,4", "12,3"},
        {gib * 2048, "2048,0", "2048,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(gigabytes(c.bytes, true), c.up);
        EXPECT_EQ(gigabytes(c.bytes, false), c.down);
    }
    // One byte over three and one byte under: rounding both to the nearest would print 3,0 twice
    // and a refusal that seems to have no reason.
    const QString line = "[07/03/2026 ] " + noRoomText("ABC_2026", {.needed = gib * 3 + 1, .free = gib * 3 - 1});
    EXPECT_EQ(line, "[07/03/2026 ] ABC_2026 yedeği için yer yok: gereken ~3,1 GB, boş 2,9 GB.");
    EXPECT_EQ(noRoomPart(line), "ABC_2026 yedeği için yer yok: gereken ~3,1 GB, boş 2,9 GB.");
    EXPECT_EQ(noRoomPart("[07/03/2026 ] ABC veritabanı yedeklendi."), "");
}
