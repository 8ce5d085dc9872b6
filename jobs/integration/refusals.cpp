#include "jobs/integration/refusals.h"

#include "jobs/assistant.h"

#include <QSet>

namespace {
class Seen : public QObject {
public:
    explicit Seen(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("integrationRefusals")); }
    QString day;
    QSet<QString> keys;
};
} // namespace

namespace {
Seen& seenOf(Assistant& a, const QString& day) {
    // Only Seen takes this name.
    auto* seen =
        static_cast<Seen*>(a.findChild<QObject*>(QStringLiteral("integrationRefusals"), Qt::FindDirectChildrenOnly));
    if (!seen) seen = new Seen(&a);
    if (seen->day != day) {
        seen->day = day;
        seen->keys.clear();
    }
    return *seen;
}
} // namespace

bool seenToday(Assistant& a, const QString& day, const QString& key) {
    return seenOf(a, day).keys.contains(key);
}

bool firstToday(Assistant& a, const QString& day, const QString& key) {
    Seen* seen = &seenOf(a, day);
    if (seen->keys.contains(key)) return false;
    seen->keys.insert(key);
    return true;
}
