/*
 * Runs isDue over one table of fixed cases. make builds each row's Schedule and at builds the
 * moment it is asked about, so no real clock or database takes part. The rows show mode G looking
 * at the minute alone, A also at the weekday boxes, and Y, like the unknown X, at the day of the
 * month. Rows share no state, so a new case is one more line.
 */
#include "jobs/scheduler/due.h"

#include <gtest/gtest.h>

namespace {
// Left-out days and dom are zero, so a G row names only mode and time. days[0] is the Monday box
// and days[6] the Sunday one: {0, 1, 0, 0, 0, 0, 0} ticks Tuesday alone.
Schedule make(const char* mode, const char* time, std::array<long long, 7> days = {}, long long dom = 0) {
    Schedule s;
    s.mode = mode;
    s.time = time;
    s.days = days;
    s.dayOfMonth = dom;
    return s;
}
// Seconds default to 0; only rows about seconds need to pass them.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
} // namespace

TEST(DueTest, TableOfCases) {
    struct Case {
        Schedule s;
        QDateTime now;
        bool due;
        const char* why;
    } cases[] = {
        {make("G", "07:30:00"), at(2026, 3, 7, 7, 30, 0), true, "daily at its minute"},
        {make("G", "07:30:00"), at(2026, 3, 7, 7, 30, 59), true, "seconds are ignored"},
        {make("G", "07:30:00"), at(2026, 3, 7, 7, 31, 0), false, "next minute"},
        {make(" G ", " 07:30:99"), at(2026, 3, 7, 7, 30), true, "mode and time trimmed, seconds not read"},
        {make("G", "7:30:00"), at(2026, 3, 7, 7, 30), false, "no leading zero never matches"},
        {make("G", "00:00:00"), at(2026, 3, 7, 0, 0), true, "midnight"},
        // 2026-03-03 and 2026-03-10 are Tuesdays, 2026-03-22 and 2026-03-01 Sundays, 2026-03-09 a Monday.
        {make("A", "07:30:00", {0, 1, 0, 0, 0, 0, 0}), at(2026, 3, 3, 7, 30), true, "box 2 SALI on a Tuesday"},
        {make("A", "07:30:00", {0, 1, 0, 0, 0, 0, 0}), at(2026, 3, 10, 7, 30), true,
         "every Tuesday, not only the 1st to 7th"},
        {make("A", "07:30:00", {0, 0, 1, 0, 0, 0, 0}), at(2026, 3, 3, 7, 30), false,
         "box 3 is not the 3rd of the month"},
        {make("A", "07:30:00", {1, 0, 0, 0, 0, 0, 0}), at(2026, 3, 9, 7, 30), true, "box 1 PAZARTESİ on a Monday"},
        {make("A", "07:30:00", {0, 0, 0, 0, 0, 0, 1}), at(2026, 3, 22, 7, 30), true, "box 7 PAZAR on Sunday the 22nd"},
        {make("A", "07:30:00", {1, 1, 1, 1, 1, 1, 0}), at(2026, 3, 22, 7, 30), false, "Sunday not ticked"},
        {make("A", "07:30:00", {1, 1, 1, 1, 1, 1, 1}), at(2026, 3, 22, 7, 30), true, "every box: any day of the month"},
        {make("A", "07:30:00", {0, 0, 0, 0, 0, 0, 0}), at(2026, 3, 22, 7, 30), false, "no box never"},
        {make("A", "07:30:00", {0, 0, 0, 0, 0, 0, 1}), at(2026, 3, 1, 7, 29), false, "weekly needs the time too"},
        {make("Y", "02:00:00", {}, 15), at(2026, 3, 15, 2, 0), true, "monthly day"},
        {make("X", "02:00:00", {}, 15), at(2026, 3, 15, 2, 0), true, "any other mode is monthly"},
        {make("Y", "02:00:00", {}, 15), at(2026, 3, 16, 2, 0), false, "other day"},
        {make("Y", "02:00:00", {}, 30), at(2026, 2, 28, 2, 0), false, "day 30 never in February"},
        {make("Y", "02:00:00", {}, 0), at(2026, 3, 1, 2, 0), false, "day 0 never"},
        {make("", "", {}, 0), at(2026, 3, 1, 0, 0), false, "empty settings"},
    };
    // EXPECT instead of ASSERT lets the remaining rows run after a failure, and why tells which
    // row it was.
    for (const auto& c : cases)
        EXPECT_EQ(isDue(c.s, c.now), c.due) << c.why;
}
