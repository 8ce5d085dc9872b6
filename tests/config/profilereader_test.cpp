#include "config/profilereader.h"

#include <gtest/gtest.h>

// The rules the system's own reader follows (checked against it by the Windows build's tests).
TEST(ProfileReader, SectionsAsTheSystemReadsThem) {
    const ProfileReader r = ProfileReader::parse("orphan=1\r\n[cs]\r\nuser=sa\r\nuser=ikinci\r\n[diger]\r\na=1\r\n"
                                                 "[open\r\nk=v\r\n[CS]\r\nuser=uc\r\nlate=2\r\n[x]junk]\r\nj=3\r\n");
    const struct {
        const char* section;
        const char* entry;
        std::optional<QString> value;
    } cases[] = {
        {"", "orphan", QStringLiteral("1")},  // before any section: the section ""
        {"cs", "user", QStringLiteral("sa")}, // the first of equal entries
        {"cs", "late", std::nullopt},         // a section repeated later counts no more
        {"open", "k", std::nullopt},          // '[' without ']' is no header...
        {"diger", "k", QStringLiteral("v")},  // ...so the line stays in the section before
        {"x]junk", "j", QStringLiteral("3")}, // the name runs to the last ']'
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.value(c.section, c.entry), c.value) << c.section << "/" << c.entry;
}
