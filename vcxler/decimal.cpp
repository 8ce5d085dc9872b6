#include "vcxler/decimal.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

constexpr int maxScale = 18;
constexpr int maxDigits = 38;
using u128 = unsigned __int128;

constexpr std::array<__int128, maxDigits + 1> powers = [] {
    std::array<__int128, maxDigits + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= maxDigits; ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();
constexpr u128 limit = u128(powers[maxDigits]); // the first magnitude with 39 digits

// A magnitude of 256 bits: room for the exact product of two values (below 10^76) and for a
// dividend scaled by 10^37. Only the few operations the arithmetic needs.
struct Wide {
    std::array<uint64_t, 4> w{}; // least significant first

    Wide() = default;
    explicit Wide(u128 v) : w{uint64_t(v), uint64_t(v >> 64), 0, 0} {}
    bool fits() const { return w[2] == 0 && w[3] == 0; }
    u128 low() const { return (u128(w[1]) << 64) | w[0]; }
    bool bit(int i) const { return (w[i / 64] >> (i % 64)) & 1; }
};

u128 magnitude(__int128 v) {
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

// x * k + add; false when the result needs more than 256 bits.
bool mulAdd(Wide& x, uint64_t k, uint64_t add = 0) {
    u128 carry = add;
    for (auto& limb : x.w) {
        const u128 p = u128(limb) * k + carry;
        limb = uint64_t(p);
        carry = p >> 64;
    }
    return carry == 0;
}

// x / k, truncated; returns the remainder.
uint64_t divSmall(Wide& x, uint64_t k) {
    u128 rem = 0;
    for (int i = 3; i >= 0; --i) {
        const u128 cur = (rem << 64) | x.w[i];
        x.w[i] = uint64_t(cur / k);
        rem = cur % k;
    }
    return uint64_t(rem);
}

Wide mul(u128 a, u128 b) {
    const uint64_t x[2] = {uint64_t(a), uint64_t(a >> 64)}, y[2] = {uint64_t(b), uint64_t(b >> 64)};
    Wide r;
    for (int i = 0; i < 2; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            const u128 p = u128(x[i]) * y[j] + r.w[i + j] + carry;
            r.w[i + j] = uint64_t(p);
            carry = p >> 64;
        }
        r.w[i + 2] = uint64_t(carry);
    }
    return r;
}

int cmp(const Wide& a, const Wide& b) {
    for (int i = 3; i >= 0; --i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

Wide add(const Wide& a, const Wide& b) { // both below 2^255
    Wide r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 s = u128(a.w[i]) + b.w[i] + carry;
        r.w[i] = uint64_t(s);
        carry = s >> 64;
    }
    return r;
}

Wide sub(const Wide& a, const Wide& b) { // a >= b
    Wide r;
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t d = a.w[i] - b.w[i] - borrow;
        borrow = (a.w[i] < b.w[i] || (a.w[i] == b.w[i] && borrow)) ? 1 : 0;
        r.w[i] = d;
    }
    return r;
}

// n / d truncated, for d below 2^127 (any mantissa), so the running remainder fits in 128 bits.
Wide divide(const Wide& n, u128 d) {
    if (n.fits()) return Wide(n.low() / d);
    Wide q;
    u128 rem = 0;
    int top = 3;
    while (n.w[top] == 0)
        --top;
    for (int i = top * 64 + 63; i >= 0; --i) {
        rem = (rem << 1) | u128(n.bit(i));
        if (rem >= d) {
            rem -= d;
            q.w[i / 64] |= uint64_t(1) << (i % 64);
        }
    }
    return q;
}

int digitCount(Wide x) {
    int n = 0;
    while (!x.fits()) {
        divSmall(x, 10'000'000'000'000'000'000ULL);
        n += 19;
    }
    const u128 v = x.low();
    return n + int(std::upper_bound(powers.begin(), powers.end(), v, [](u128 a, __int128 p) { return a < u128(p); }) -
                   powers.begin());
}

// Drops `n` (>= 1) digits, half away from zero: of a value truncated below them only the first
// dropped digit decides, so a quotient cut one place beyond the kept ones rounds correctly.
void roundOff(Wide& x, int n) {
    if (x.fits() && n <= maxDigits) {
        const u128 div = u128(powers[n]), v = x.low();
        x = Wide(v / div + (v % div >= div / 2 ? 1 : 0));
        return;
    }
    for (int left = n - 1; left > 0; left -= 19)
        divSmall(x, uint64_t(powers[std::min(left, 19)]));
    if (divSmall(x, 10) >= 5) mulAdd(x, 1, 1);
}

struct Parts {
    __int128 mant;
    int scale;
};

// The value (negative) mag / 10^scale within the limits: rounded once to at most 18 places and
// 38 digits. Nothing when the whole part needs more than 38 digits.
std::optional<Parts> tryFit(bool negative, Wide mag, int scale) {
    if (mag.fits() && mag.low() < limit && scale >= 0 && scale <= maxScale) {
        const auto m = __int128(mag.low());
        return Parts{negative ? -m : m, scale};
    }
    for (; scale < 0; ++scale)
        if (!mulAdd(mag, 10)) return std::nullopt;
    const int drop = std::max(scale - maxScale, digitCount(mag) - maxDigits);
    if (drop > scale) return std::nullopt;
    if (drop > 0) {
        roundOff(mag, drop);
        scale -= drop;
        if (mag.fits() && mag.low() == limit) { // carried into a 39th digit: one place less, exactly
            if (scale == 0) return std::nullopt;
            divSmall(mag, 10);
            --scale;
        }
    }
    if (!mag.fits() || mag.low() >= limit) return std::nullopt;
    const auto m = __int128(mag.low());
    return Parts{negative ? -m : m, scale};
}

Parts fit(bool negative, const Wide& mag, int scale, const char* operation) {
    if (auto p = tryFit(negative, mag, scale)) return *p;
    throw DecimalError(std::string("Decimal overflow in ") + operation);
}

Parts fit(__int128 v, int scale, const char* operation) {
    if (magnitude(v) < limit && scale >= 0 && scale <= maxScale) return {v, scale};
    return fit(v < 0, Wide(magnitude(v)), scale, operation);
}

// Fits in 64 bits: then a product with another such value or with 10^19 fits in 128.
bool narrow(__int128 v) {
    return v == static_cast<long long>(v);
}

} // namespace

Decimal Decimal::exact(__int128 mantissa, int scale) {
    Decimal d;
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    d.mant = mantissa;
    d.sc = mantissa == 0 ? 0 : scale;
    return d;
}

Decimal Decimal::fromParts(__int128 mantissa, int scale) {
    const Parts p = fit(mantissa, scale, "fromParts");
    return exact(p.mant, p.scale);
}

std::optional<Decimal> Decimal::parse(const QString& input) {
    const QString t = input.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        ++i;
    }
    // At most 38 whole digits and 19 places: the 19th decides the rounding to 18.
    Wide m;
    int scale = 0, whole = 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        digits = true;
        if (point) {
            if (scale > maxScale) continue;
            ++scale;
        } else if (whole > 0 || c != u'0') {
            if (++whole > maxDigits) return std::nullopt;
        }
        mulAdd(m, 10, c - u'0');
    }
    if (!digits) return std::nullopt;
    const auto p = tryFit(neg, m, scale);
    if (!p) return std::nullopt;
    return exact(p->mant, p->scale);
}

Decimal Decimal::sum(const Decimal& a, const Decimal& b, bool subtract) {
    const char* operation = subtract ? "subtraction" : "addition";
    const __int128 bm = subtract ? -b.mant : b.mant;
    const int s = std::max(a.sc, b.sc);
    if (narrow(a.mant) && narrow(bm)) {
        const Parts p = fit(a.mant * powers[s - a.sc] + bm * powers[s - b.sc], s, operation);
        return exact(p.mant, p.scale);
    }
    const Wide wa = mul(magnitude(a.mant), u128(powers[s - a.sc])), wb = mul(magnitude(bm), u128(powers[s - b.sc]));
    const bool na = a.mant < 0, nb = bm < 0;
    Parts p;
    if (na == nb)
        p = fit(na, add(wa, wb), s, operation);
    else if (cmp(wa, wb) >= 0)
        p = fit(na, sub(wa, wb), s, operation);
    else
        p = fit(nb, sub(wb, wa), s, operation);
    return exact(p.mant, p.scale);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    return Decimal::sum(a, b, false);
}
Decimal operator-(const Decimal& a, const Decimal& b) {
    return Decimal::sum(a, b, true);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    const char* operation = "multiplication";
    const Parts p =
        narrow(a.mant) && narrow(b.mant)
            ? fit(a.mant * b.mant, a.sc + b.sc, operation)
            : fit((a.mant < 0) != (b.mant < 0), mul(magnitude(a.mant), magnitude(b.mant)), a.sc + b.sc, operation);
    return Decimal::exact(p.mant, p.scale);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.mant == 0) throw DecimalError("Decimal division by zero");
    // The quotient truncated at 19 places (1..37 powers of ten on the dividend), rounded by fit.
    const int extra = maxScale + 1 + b.sc - a.sc;
    const u128 den = magnitude(b.mant);
    const Wide q = narrow(a.mant) && extra <= 19 ? Wide(magnitude(a.mant * powers[extra]) / den)
                                                 : divide(mul(magnitude(a.mant), u128(powers[extra])), den);
    const Parts p = fit((a.mant < 0) != (b.mant < 0), q, maxScale + 1, "division");
    return Decimal::exact(p.mant, p.scale);
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.sc, b.sc);
    if (a.sc == b.sc || (narrow(a.mant) && narrow(b.mant))) {
        const __int128 x = a.mant * powers[s - a.sc], y = b.mant * powers[s - b.sc];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Differing scales with a wide mantissa: the signs first, then the aligned magnitudes.
    const int sa = (a.mant > 0) - (a.mant < 0), sb = (b.mant > 0) - (b.mant < 0);
    if (sa != sb) return sa < sb ? -1 : 1;
    const int c = cmp(mul(magnitude(a.mant), u128(powers[s - a.sc])), mul(magnitude(b.mant), u128(powers[s - b.sc])));
    return sa < 0 ? -c : c;
}

Decimal Decimal::rounded(int places) const {
    if (sc <= places) return *this;
    if (places >= 0) { // fewer places never need a wider mantissa
        const __int128 div = powers[sc - places], r = mant % div;
        __int128 q = mant / div;
        if ((r < 0 ? -r : r) * 2 >= div) q += mant < 0 ? -1 : 1;
        return exact(q, places);
    }
    places = std::max(places, -maxDigits - 1); // every value rounds to zero there
    Wide m(magnitude(mant));
    roundOff(m, sc - places);
    const Parts p = fit(mant < 0, m, places, "rounding");
    return exact(p.mant, p.scale);
}

long long Decimal::toLongLong() const {
    const __int128 whole = mant / powers[sc];
    if (whole > LLONG_MAX || whole < LLONG_MIN) throw DecimalError("Decimal overflow in conversion to long long");
    return static_cast<long long>(whole);
}

QString Decimal::toFixed(int places) const {
    const Decimal r = rounded(places);
    const int shown = std::max(places, 0); // r.sc <= shown
    QString d;
    for (u128 v = magnitude(r.mant); v != 0; v /= 10)
        d.prepend(QChar(char16_t(u'0' + int(v % 10))));
    if (d.size() <= r.sc) d.prepend(QString(r.sc + 1 - d.size(), QLatin1Char('0')));
    if (shown > 0) {
        d.insert(d.size() - r.sc, QLatin1Char('.'));
        d.append(QString(shown - r.sc, QLatin1Char('0')));
    }
    return r.mant < 0 ? QLatin1Char('-') + d : d;
}

QString Decimal::toString() const {
    return toFixed(sc);
}
