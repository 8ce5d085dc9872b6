#include "vcxler/collation.h"

#include <QCollator>
#include <QLocale>
#include <QThreadStorage>
#include <memory>

namespace {
// Set by the adapters of a thread for that thread, as a data session's collating sequence (Qt's
// thread storage: see LocalSets::instance).
struct Session {
    std::unique_ptr<QCollator> collator;
};

std::unique_ptr<QCollator>& turkish() {
    static QThreadStorage<Session*> sessions;
    if (!sessions.hasLocalData()) sessions.setLocalData(new Session);
    return sessions.localData()->collator;
}

// Some system tables (wine's NLS) treat the dotless ı as a form of i; Turkish puts it between h
// and i as a letter of its own, as ICU and a Turkish Windows do. Where the collator lacks that
// rule, ı and I are compared as a stand-in letter that sorts there and Turkish text never holds
// (heng, U+A727 and U+A726).
bool lacksDotlessRule(const QCollator& c) {
    return c.compare(QString(QChar(0x131)), QStringLiteral("i")) > 0 ||
           c.compare(QStringLiteral("hz"), QString(QChar(0x131))) > 0;
}

bool& tailor() {
    thread_local bool t = false;
    return t;
}

QString tailored(const QString& s) {
    if (!tailor()) return s;
    QString t = s;
    t.replace(QChar(0x131), QChar(0xA727));
    t.replace(QLatin1Char('I'), QChar(0xA726));
    return t;
}
} // namespace

namespace collation {

void useTurkish() {
    auto& c = turkish();
    if (c) return;
    c = std::make_unique<QCollator>(QLocale(QLocale::Turkish, QLocale::Turkey));
    tailor() = false;
    tailor() = lacksDotlessRule(*c);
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
    if (const auto& c = turkish()) return c->compare(tailored(a), tailored(b));
    return QString::compare(a, b, Qt::CaseSensitive);
}

QCollatorSortKey sortKey(const QString& s) {
    return turkish()->sortKey(tailored(s));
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
