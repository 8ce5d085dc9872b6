// Names, window times and the code page of the integration files.
#include "config/codepage.h"
#include "jobs/integration/ftpwindows.h"
#include "jobs/integration/names.h"
#include "tests/support/qtprint.h"

#include <gtest/gtest.h>

// Pins down the small text rules of the integration: how files and answers are named, which names
// are accepted, how window times compare and which texts fit the code page. The functions are
// called directly with values, without server or database. Here the name carries the day before
// the given date, so the cases cross the end of a month, a leap day and the turn of a year.
TEST(IntegrationNames, EmptyDayFileNamesYesterday) {
    EXPECT_EQ(emptyDayName(57, QDate(2026, 3, 7)), "E-57-06032026.csv");
    EXPECT_EQ(emptyDayName(57, QDate(2024, 3, 1)), "E-57-29022024.csv");
    EXPECT_EQ(emptyDayName(7, QDate(2025, 3, 1)), "E-7-28022025.csv");
    EXPECT_EQ(emptyDayName(123, QDate(2026, 1, 1)), "E-123-31122025.csv");
}

// Blanks around the name are cut first, then "S" takes the place of the first character, whatever
// it was. A name of one character or none therefore gives just "S".
TEST(IntegrationNames, AnswerNameFromTheSecondCharacter) {
    EXPECT_EQ(answerName("F123.zip"), "S123.zip");
    EXPECT_EQ(answerName("  F123.zip "), "S123.zip");
    EXPECT_EQ(answerName("E-57-06032026.zip"), "S-57-06032026.zip");
    EXPECT_EQ(answerName("A"), "S");
    EXPECT_EQ(answerName(""), "S");
}

// Folder separators of both kinds, drive letters and control characters are refused, so a name
// cannot lead out of its folder. A zip name fails here but passes isPlainFileName.
TEST(IntegrationNames, OnlyPlainFileNames) {
    for (const char* good : {"a.csv", "ABC_2026 03.csv", "a..b.csv", "ğüşİ.csv"})
        EXPECT_TRUE(isIntegrationFileName(good)) << good;
    for (const char* bad : {"", ".", "..", "../a.csv", "..\\a.csv", "a/b.csv", "a\\b.csv", "C:a.csv", "c:\\a.csv",
                            "/etc/passwd", "a\tb.csv", "kendi.zip", "KENDI.ZIP", "abc", "ab.c", ".csv", "a.csv1"})
        EXPECT_FALSE(isIntegrationFileName(bad)) << bad;
    EXPECT_TRUE(isPlainFileName("A1.zip"));
}

TEST(IntegrationNames, WindowTimesCompareAsText) {
    struct Case {
        const char* now;
        const char* start;
        bool before;
    };
    for (const Case& c :
         {Case{"12:59:59", "13:00:00", true}, Case{"13:00:00", "13:00:00", false},
          // A one-digit hour lies after every time of the day written with two.
          Case{"10:00:00", "9:00:00", true}, Case{"23:59:59", "9:00:00", true}, Case{"00:00:00", "", false}})
        EXPECT_EQ(beforeWindow(c.now, c.start), c.before) << c.now << " " << c.start;
    // The end is exclusive: 13:29:59 is inside and 13:30:00 is not. No text sorts before an empty
    // one, so an empty end leaves no time inside.
    EXPECT_TRUE(beforeWindowEnd("13:29:59", "13:30:00"));
    EXPECT_FALSE(beforeWindowEnd("13:30:00", "13:30:00"));
    EXPECT_FALSE(beforeWindowEnd("13:00:00", "")) << "no end, no pass";
}

// A text converts completely or not at all; one character without a place in the code page empties
// the result instead of becoming a question mark. The blank after \x80 also ends the hex escape,
// which would otherwise take in the letter a.
TEST(IntegrationNames, Windows1254ExactOrNothing) {
    EXPECT_EQ(toWindows1254Exact("ğĞıİşŞçÇöÖüÜ€ a;1").value(),
              QByteArray("\xF0\xD0\xFD\xDD\xFE\xDE\xE7\xC7\xF6\xD6\xFC\xDC\x80 a;1"));
    EXPECT_FALSE(toWindows1254Exact("₺").has_value());
    EXPECT_FALSE(toWindows1254Exact("a中b").has_value());
    EXPECT_FALSE(toWindows1254Exact(QString::fromUtf8("\xF0\x9F\x98\x80")).has_value()) << "outside the BMP";
    EXPECT_EQ(toWindows1254Exact("").value(), QByteArray());
}
