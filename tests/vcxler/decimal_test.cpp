/*
 * Checks decimal arithmetic by value and by printed text. Input strings go through Decimal::parse
 * in the helper d, which turns a refused parse into an exception, and the limit test runs its
 * table of expressions through outcome, which turns a result or an exception into one string. A
 * single table can therefore hold right values beside expected error messages. The tests share no
 * state, so they can run in any order.
 */
#include "vcxler/decimal.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Throws when parse returns no value, since dereferencing an empty result would be undefined. The
// message is the one the limit table expects for refused input, such as a number with 39 digits.
Decimal d(const char* s) {
    const auto v = Decimal::parse(QString::fromLatin1(s));
    if (!v) throw std::invalid_argument("no number");
    return *v;
}

// The result as text, or the message of what was thrown.
QString outcome(const std::function<Decimal()>& f) {
    // The expression has to be evaluated inside the try. That is why f is a function and not a
    // finished Decimal: an overflow would otherwise escape before it could be caught.
    try {
        return f().toString();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}
} // namespace

TEST(Decimal, ParsesAndPrintsExactly) {
    // toString drops trailing zeros, so " -0.50 " gives -0.5, while toFixed pads or rounds: 3.005
    // lies halfway between 3.00 and 3.01 and goes away from zero to 3.01. For -0.004 the rounded
    // value is zero and prints without a minus sign.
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
        {"-0.004", "-0.004", "0.00"},
        {"1234567890123456789.25", "1234567890123456789.25", "1234567890123456789.25"},
        {"0.000000000000000001", "0.000000000000000001", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d(c.in).toString(), c.plain) << c.in;
        EXPECT_EQ(d(c.in).toFixed(2), c.fixed2) << c.in;
    }
    // parse answers these with an empty result and does not throw. Refused are text without a
    // digit, exponents, commas, a second point and digits outside ASCII; the last entry is why the
    // list is read as UTF-8 and not as Latin-1.
    for (const char* bad : {"", " ", "-", ".", "1e3", "1,5", "1.2.3", "abc", "١٢"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Decimal, ArithmeticIsExact) {
    // 0.1 added ten thousand times is exactly 1000, as a double would not be.
    Decimal sum;
    for (int i = 0; i < 10000; ++i)
        sum += d("0.1");
    EXPECT_EQ(sum, Decimal(1000));
    // Equality goes by value and not by the number of places: 1.10 * 3 is 3.30, which has to equal
    // 3.3.
    EXPECT_EQ(d("1.10") * d("3"), d("3.3"));
    EXPECT_EQ(d("19.99") - d("20"), d("-0.01"));
    EXPECT_EQ((d("1000") * d("12.5") / Decimal(100)).toFixed(2), "125.00");
    EXPECT_EQ((Decimal(1) / Decimal(3)).toFixed(4), "0.3333");
    EXPECT_TRUE(d("2.50") == d("2.5"));
    EXPECT_TRUE(d("-1") < d("0.001"));
    // Conversion to an integer cuts the fraction off toward zero; rounding would give -8 here.
    EXPECT_EQ(d("-7.9").toLongLong(), -7);
}

// Every result is exact, or rounded half away from zero to 18 places and 38 digits, or an error.
TEST(Decimal, LimitsGiveTheRightValueOrAnError) {
    const Decimal largest = d("99999999999999999999999999999999999999"); // 38 digits
    const Decimal smallest = -largest;
    const Decimal tiny = d("0.000000000000000001");
    // The quotient is rounded to 0.333333333333333333, and results built on it carry that error:
    // 100 / third is 300.0000000000000003 and not 300.
    const Decimal third = Decimal(1) / Decimal(3);
    const Decimal millionThirds = Decimal(1000000) / Decimal(3);       // 24 digits, 18 places
    const Decimal wide = d("12345678901234567890.123456789012345678"); // 38 digits, 18 places
    // These must equal the what() texts exactly, because outcome hands them back as plain strings.
    // The one for refused input comes from the helper d and not from Decimal.
    const char* add = "Decimal overflow in addition";
    const char* subtract = "Decimal overflow in subtraction";
    const char* multiply = "Decimal overflow in multiplication";
    const char* divide = "Decimal overflow in division";
    const char* none = "no number";
    // Rounding decides which sums fit: largest + 0.4 drops to 38 nines, while largest + 0.5
    // becomes a 1 with 38 zeros, which is 39 digits and an overflow. In a product with many whole
    // digits the places give way first: 26 whole digits leave room for 12 of the 18 places. Half
    // of tiny is 5e-19, which rounds away from zero to tiny again.
    const struct Case {
        const char* what;
        // Evaluation waits until outcome calls it. The lambdas capture the constants above by
        // reference, so they must run within this test.
        std::function<Decimal()> run;
        // Conversion cases put the long long back into a Decimal to fit this column.
        // 9223372036854775807.9 loses its fraction first and then fits, while 9223372036854775808
        // does not. fromParts(-150, 20) stands for -150 / 10^20, or -1.5e-18, and rounds to
        // -2e-18.
        const char* expected;
    } cases[] = {
        {"smallest is minus largest", [&] { return smallest; }, "-99999999999999999999999999999999999999"},
        {"-smallest", [&] { return -smallest; }, "99999999999999999999999999999999999999"},
        {"largest + largest", [&] { return largest + largest; }, add},
        {"largest + 0.4", [&] { return largest + d("0.4"); }, "99999999999999999999999999999999999999"},
        {"largest + 0.5", [&] { return largest + d("0.5"); }, add},
        {"smallest - 0.5", [&] { return smallest - d("0.5"); }, subtract},
        {"smallest - 1", [&] { return smallest - Decimal(1); }, subtract},
        {"largest - smallest", [&] { return largest - smallest; }, subtract},
        {"largest + smallest", [&] { return largest + smallest; }, "0"},
        {"largest + tiny", [&] { return largest + tiny; }, "99999999999999999999999999999999999999"},
        {"wide + tiny", [&] { return wide + tiny; }, "12345678901234567890.123456789012345679"},
        {"largest * largest", [&] { return largest * largest; }, multiply},
        {"1e19 * 1e19", [&] { return d("10000000000000000000") * d("10000000000000000000"); }, multiply},
        {"wide * wide", [&] { return wide * wide; }, multiply},
        {"largest * -1", [&] { return largest * Decimal(-1); }, "-99999999999999999999999999999999999999"},
        {"(1000000/3)^2", [&] { return millionThirds * millionThirds; }, "111111111111.111111111110888889"},
        {"wide * 1.5, 18 places kept", [&] { return wide * d("1.5"); }, "18518518351851851835.185185183518518517"},
        {"26 whole digits, 12 places kept", [&] { return d("12345678901234567890123456.789") * d("1.0000000001"); },
         "12345678902469135780246913.578012345679"},
        {"tiny * 0.5", [&] { return tiny * d("0.5"); }, "0.000000000000000001"},
        {"-tiny * 0.5", [&] { return -tiny * d("0.5"); }, "-0.000000000000000001"},
        {"tiny * 0.4", [&] { return tiny * d("0.4"); }, "0"},
        {"100 / (1/3)", [&] { return Decimal(100) / third; }, "300.0000000000000003"},
        {"1 / 3e-18", [&] { return Decimal(1) / d("0.000000000000000003"); }, "333333333333333333.333333333333333333"},
        {"-1 / 7e-18", [&] { return Decimal(-1) / d("0.000000000000000007"); },
         "-142857142857142857.142857142857142857"},
        {"-2 / 3", [&] { return Decimal(-2) / Decimal(3); }, "-0.666666666666666667"},
        {"tiny / 2", [&] { return tiny / Decimal(2); }, "0.000000000000000001"},
        {"-tiny / 2", [&] { return -tiny / Decimal(2); }, "-0.000000000000000001"},
        {"tiny / 3", [&] { return tiny / Decimal(3); }, "0"},
        {"largest / 3", [&] { return largest / Decimal(3); }, "33333333333333333333333333333333333333"},
        {"largest / 0.5", [&] { return largest / d("0.5"); }, divide},
        {"largest / -0.3", [&] { return largest / d("-0.3"); }, divide},
        {"1e19 / tiny", [&] { return d("10000000000000000000") / tiny; }, "10000000000000000000000000000000000000"},
        {"1e20 / tiny", [&] { return d("100000000000000000000") / tiny; }, divide},
        {"wide-ish / 0.3", [&] { return d("5000000000000000000.123456789") / d("0.3"); },
         "16666666666666666667.078189296666666667"},
        {"5 / 0", [&] { return Decimal(5) / Decimal(0); }, "Decimal division by zero"},
        {"0 / 0", [&] { return Decimal() / Decimal(); }, "Decimal division by zero"},
        {"-2.345 to 2 places", [&] { return d("-2.345").rounded(2); }, "-2.35"},
        {"-2.344 to 2 places", [&] { return d("-2.344").rounded(2); }, "-2.34"},
        {"-1250 to -2 places", [&] { return d("-1250").rounded(-2); }, "-1300"},
        {"largest to -1 place", [&] { return largest.rounded(-1); }, "Decimal overflow in rounding"},
        {"parse 38 nines", [&] { return d("-99999999999999999999999999999999999999"); },
         "-99999999999999999999999999999999999999"},
        {"parse 39 digits", [&] { return d("100000000000000000000000000000000000000"); }, none},
        {"parse 40 digits", [&] { return d("-1234567890123456789012345678901234567890"); }, none},
        {"parse leading zeros", [&] { return d("-000000000000000000000000000000000000000000001.5"); }, "-1.5"},
        {"parse 38 nines .4", [&] { return d("99999999999999999999999999999999999999.4"); },
         "99999999999999999999999999999999999999"},
        {"parse 38 nines .5", [&] { return d("99999999999999999999999999999999999999.5"); }, none},
        {"parse 39 digits, 15 places kept", [&] { return d("12345678901234567890123.4567890123456789"); },
         "12345678901234567890123.456789012345679"},
        {"parse half at place 19", [&] { return d("0.1234567890123456785"); }, "0.123456789012345679"},
        {"parse -half at place 19", [&] { return d("-0.1234567890123456785"); }, "-0.123456789012345679"},
        {"parse below half", [&] { return d("0.12345678901234567849999"); }, "0.123456789012345678"},
        {"parse 5e-19", [&] { return d("0.0000000000000000005"); }, "0.000000000000000001"},
        {"parse -4e-19", [&] { return d("-0.0000000000000000004"); }, "0"},
        {"parse 100 places",
         [&] {
             // The two literals join into one number. Its final 9 lies far behind place 19, so it
             // cannot lift the remainder to a half, and the result is exactly 1.
             return d("1.0000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000009");
         },
         "1"},
        {"toLongLong max", [&] { return Decimal(d("9223372036854775807.9").toLongLong()); }, "9223372036854775807"},
        {"toLongLong min", [&] { return Decimal(d("-9223372036854775808.9").toLongLong()); }, "-9223372036854775808"},
        {"toLongLong max + 1", [&] { return Decimal(d("9223372036854775808").toLongLong()); },
         "Decimal overflow in conversion to long long"},
        {"toLongLong min - 1", [&] { return Decimal(d("-9223372036854775809").toLongLong()); },
         "Decimal overflow in conversion to long long"},
        {"toLongLong largest", [&] { return Decimal(largest.toLongLong()); },
         "Decimal overflow in conversion to long long"},
        {"fromParts, 20 places", [&] { return Decimal::fromParts(-150, 20); }, "-0.000000000000000002"},
        {"fromParts, 39 digits", [&] { return Decimal::fromParts(1, -38); }, "Decimal overflow in fromParts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(c.run), QString::fromLatin1(c.expected)) << c.what;

    // Comparison across scales where aligning would need more than 128 bits.
    EXPECT_LT(smallest, -tiny);
    // Bringing largest to the 18 places of tiny would take 56 digits, and a 128-bit integer holds
    // about 38.
    EXPECT_LT(tiny, largest);
    // Both sides have 38 significant digits, so the stored digits alone do not order them; the
    // right side has 18 of them behind the point and lies just below 1e20.
    EXPECT_GT(largest, d("99999999999999999999.999999999999999999"));
    // With the two zeros the text has 40 digits, more than a Decimal can hold, so the padding must
    // not count as an overflow.
    EXPECT_EQ(largest.toFixed(2), "99999999999999999999999999999999999999.00");
    // -0.5 is a half and goes away from zero to -1; -0.49 goes to zero, which again has no sign.
    EXPECT_EQ(d("-0.5").toFixed(0), "-1");
    EXPECT_EQ(d("-0.49").toFixed(0), "0");
}
