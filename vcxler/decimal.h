#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Exact decimal number for quantities, amounts and prices: a 128-bit mantissa with a scale of
// up to 18 places, enough for SQL Server's decimal(38) values the product uses.
class Decimal {
public:
    Decimal() = default;
    Decimal(long long v) : mant(v) {} // NOLINT: whole numbers convert freely

    // "12", "-0.50", "1e3" is not accepted; surrounding blanks are.
    static std::optional<Decimal> parse(const QString& text);
    static Decimal fromParts(__int128 mantissa, int scale);

    // Plain text with as many decimals as the value carries ("12.5", "-3").
    QString toString() const;
    // Exactly `places` decimals with a point, rounded half away from zero ("12.50").
    QString toFixed(int places) const;
    // Rounded half away from zero to `places` decimals.
    Decimal rounded(int places) const;
    // Whole part, truncated toward zero.
    long long toLongLong() const;
    bool isZero() const { return mant == 0; }
    int scale() const { return sc; }

    Decimal operator-() const { return fromParts(-mant, sc); }
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Rounded to 18 places at most; a division by zero gives zero.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

private:
    static int compare(const Decimal& a, const Decimal& b);
    static __int128 pow10(int n);
    void normalise();

    __int128 mant = 0;
    int sc = 0;
};

Q_DECLARE_METATYPE(Decimal)
