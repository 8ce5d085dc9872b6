// Times the Decimal operations a recalculation repeats per row (sums, price times quantity
// rounded to two places, division, comparison) and one wide case of each, in ns per operation.
#include "vcxler/decimal.h"

#include <QElapsedTimer>

#include <cstdio>

namespace {

template <class F> void time(const char* name, F f) {
    constexpr int n = 2'000'000;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        f();
    std::printf("%-28s %6.1f ns\n", name, double(t.nsecsElapsed()) / n);
}

Decimal d(const char* s) {
    return *Decimal::parse(QString::fromLatin1(s));
}

} // namespace

int main() {
    const Decimal price = d("12.34"), quantity = d("1.185"), vat = d("1.18");
    const Decimal wide = d("12345678901234567890.123456789012345678"), third = Decimal(1) / Decimal(3);
    Decimal s, p;
    bool less = false;
    time("sum, same scale", [&] { s += price; });
    time("sum, other scale", [&] { s += quantity; });
    time("product rounded to 2", [&] { p = (price * quantity).rounded(2); });
    time("quotient", [&] { p = price / vat; });
    time("comparison", [&] { less ^= price < quantity; });
    time("sum, wide", [&] { p = wide + third; });
    time("product, wide", [&] { p = wide * third; });
    time("quotient, wide", [&] { p = wide / third; });
    time("parse and print", [&] {
        p = d("-1234.5678");
        s = Decimal(p.toFixed(2).size());
    });
    std::printf("(%s %s %d)\n", qPrintable(s.toString()), qPrintable(p.toString()), int(less));
}
