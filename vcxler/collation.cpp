#include "vcxler/collation.h"

#include <QCollator>
#include <QLocale>
#include <memory>

namespace {
std::unique_ptr<QCollator>& turkish() {
    // Set by the adapters of a thread for that thread, as a data session's collating sequence.
    thread_local std::unique_ptr<QCollator> c;
    return c;
}
} // namespace

namespace collation {

void useTurkish() {
    auto& c = turkish();
    if (!c) c = std::make_unique<QCollator>(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void reset() {
    turkish().reset();
}

bool isTurkish() {
    return turkish() != nullptr;
}

const QCollator* collator() {
    return turkish().get();
}

int compare(const QString& a, const QString& b) {
    if (const auto& c = turkish()) return c->compare(a, b);
    return QString::compare(a, b, Qt::CaseSensitive);
}

static qsizetype trimmedLength(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

bool sameText(const QString& a, const QString& b) {
    const qsizetype na = trimmedLength(a), nb = trimmedLength(b);
    return na == nb && QStringView(a).left(na) == QStringView(b).left(nb);
}

QString rightTrimmed(const QString& s) {
    const qsizetype n = trimmedLength(s);
    return n == s.size() ? s : s.left(n);
}

} // namespace collation
