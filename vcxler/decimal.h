#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// An operation whose result a Decimal cannot hold, or a division by zero; the message names the
// operation ("Decimal overflow in multiplication").
class DecimalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Exact decimal number for quantities, amounts and prices, holding what SQL Server's decimal(38)
// holds: at most 38 digits, of which at most 18 after the point. Every operation gives the exact
// result, or that result rounded half away from zero to 18 places (fewer when the whole part
// leaves less than 18 of the 38 digits), or throws DecimalError when the whole part needs more
// than 38 digits. No operation wraps.
class Decimal {
public:
    Decimal() = default;
    Decimal(long long v) : mant(v) {} // NOLINT: whole numbers convert freely

    // "12", "-0.50", ".5"; "1e3" is not accepted; surrounding blanks are. Places beyond what the
    // value keeps are rounded as above. Nullopt for a text that is not a number and for one whose
    // whole part needs more than 38 digits, so a caller has one way to refuse a value.
    static std::optional<Decimal> parse(const QString& text);
    // mantissa / 10^scale, rounded as above; throws DecimalError when it does not fit.
    static Decimal fromParts(__int128 mantissa, int scale);

    // Plain text with as many decimals as the value carries ("12.5", "-3").
    QString toString() const;
    // Exactly `places` decimals with a point, rounded half away from zero ("12.50").
    QString toFixed(int places) const;
    // Rounded half away from zero to `places` decimals (tens, hundreds... when negative).
    Decimal rounded(int places) const;
    // Whole part, truncated toward zero; throws DecimalError outside the range of long long.
    long long toLongLong() const;
    bool isZero() const { return mant == 0; }
    int scale() const { return sc; }

    // The range is symmetric, so a negation always fits.
    Decimal operator-() const { return exact(-mant, sc); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Throws DecimalError for a zero divisor.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

private:
    static int compare(const Decimal& a, const Decimal& b);
    static Decimal sum(const Decimal& a, const Decimal& b, bool subtract);
    // Parts already within the limits; only drops trailing zeros of the fraction.
    static Decimal exact(__int128 mantissa, int scale);

    __int128 mant = 0; // |mant| < 10^38
    int sc = 0;        // 0..18, no trailing zero in the fraction
};

Q_DECLARE_METATYPE(Decimal)
