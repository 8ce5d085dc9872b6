#include "vcxler/decimal.h"

#include <algorithm>

static constexpr int maxScale = 18;

__int128 Decimal::pow10(int n) {
    __int128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

Decimal Decimal::fromParts(__int128 mantissa, int scale) {
    Decimal d;
    d.mant = mantissa;
    d.sc = scale;
    d.normalise();
    return d;
}

void Decimal::normalise() {
    while (sc > 0 && mant % 10 == 0) {
        mant /= 10;
        --sc;
    }
    if (mant == 0)
        sc = 0;
}

std::optional<Decimal> Decimal::parse(const QString& input) {
    const QString t = input.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        neg = t[0] == QLatin1Char('-');
        ++i;
    }
    __int128 m = 0;
    int scale = 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        digits = true;
        if (point) {
            if (scale == maxScale)
                continue; // further places are below what we keep
            ++scale;
        }
        m = m * 10 + (c.unicode() - '0');
    }
    if (!digits)
        return std::nullopt;
    return fromParts(neg ? -m : m, scale);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.sc, b.sc);
    return Decimal::fromParts(a.mant * Decimal::pow10(s - a.sc) + b.mant * Decimal::pow10(s - b.sc), s);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    Decimal r = Decimal::fromParts(a.mant * b.mant, a.sc + b.sc);
    return r.sc > maxScale ? r.rounded(maxScale) : r;
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    if (b.mant == 0)
        return Decimal();
    // a/b with maxScale+1 places, then rounded.
    const int extra = maxScale + 1 + b.sc - a.sc;
    __int128 num = a.mant, den = b.mant;
    if (extra >= 0)
        num *= Decimal::pow10(extra);
    else
        den *= Decimal::pow10(-extra);
    return Decimal::fromParts(num / den, maxScale + 1).rounded(maxScale);
}

int Decimal::compare(const Decimal& a, const Decimal& b) {
    const int s = std::max(a.sc, b.sc);
    const __int128 x = a.mant * pow10(s - a.sc), y = b.mant * pow10(s - b.sc);
    return x < y ? -1 : (x > y ? 1 : 0);
}

Decimal Decimal::rounded(int places) const {
    if (sc <= places)
        return *this;
    const __int128 div = pow10(sc - places);
    __int128 q = mant / div;
    const __int128 r = mant % div;
    if ((r < 0 ? -r : r) * 2 >= div)
        q += mant < 0 ? -1 : 1;
    return fromParts(q, places);
}

long long Decimal::toLongLong() const { return static_cast<long long>(mant / pow10(sc)); }

static QString digitsOf(__int128 v) {
    if (v == 0)
        return QStringLiteral("0");
    QString s;
    while (v > 0) {
        s.prepend(QChar(char16_t('0' + int(v % 10))));
        v /= 10;
    }
    return s;
}

QString Decimal::toFixed(int places) const {
    const Decimal r = rounded(places);
    const __int128 m = r.mant * pow10(places - r.sc);
    const bool neg = m < 0;
    QString d = digitsOf(neg ? -m : m);
    if (places > 0) {
        if (d.size() <= places)
            d = QString(places - d.size() + 1, QLatin1Char('0')) + d;
        d.insert(d.size() - places, QLatin1Char('.'));
    }
    return neg ? QLatin1Char('-') + d : d;
}

QString Decimal::toString() const { return toFixed(sc); }
