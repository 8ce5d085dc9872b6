#include "vcxler/decimal.h"

#include <gtest/gtest.h>

namespace {
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
} // namespace

TEST(Decimal, ParsesAndPrintsExactly) {
    struct Case {
        const char* in;
        const char* plain;
        const char* fixed2;
    } cases[] = {
        {"0", "0", "0.00"},
        {"12", "12", "12.00"},
        {" -0.50 ", "-0.5", "-0.50"},
        {"+3.005", "3.005", "3.01"},
        {"-3.005", "-3.005", "-3.01"},
        {"2.004", "2.004", "2.00"},
        {".5", "0.5", "0.50"},
        {"1234567890123456789.25", "1234567890123456789.25", "1234567890123456789.25"},
        {"0.000000000000000001", "0.000000000000000001", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d(c.in).toString(), c.plain) << c.in;
        EXPECT_EQ(d(c.in).toFixed(2), c.fixed2) << c.in;
    }
    for (const char* bad : {"", " ", "-", "1e3", "1,5", "1.2.3", "abc", "١٢"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Decimal, ArithmeticIsExact) {
    // 0.1 added ten thousand times is exactly 1000, as a double would not be.
    Decimal sum;
    for (int i = 0; i < 10000; ++i)
        sum += d("0.1");
    EXPECT_EQ(sum, Decimal(1000));
    EXPECT_EQ(d("1.10") * d("3"), d("3.3"));
    EXPECT_EQ(d("19.99") - d("20"), d("-0.01"));
    EXPECT_EQ((d("1000") * d("12.5") / Decimal(100)).toFixed(2), "125.00");
    EXPECT_EQ((Decimal(1) / Decimal(3)).toFixed(4), "0.3333");
    EXPECT_EQ(Decimal(5) / Decimal(0), Decimal());
    EXPECT_TRUE(d("2.50") == d("2.5"));
    EXPECT_TRUE(d("-1") < d("0.001"));
    EXPECT_EQ(d("-7.9").toLongLong(), -7);
}
