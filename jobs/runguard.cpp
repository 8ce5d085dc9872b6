/*
 * Holds a name in the set while its work runs, refusing nested entry and releasing it on
 * exceptions too.
 */
#include "jobs/runguard.h"

#include <QScopeGuard>

bool runGuarded(QSet<QString>& running, const QString& name, const std::function<void()>& work) {
    if (running.contains(name)) return false;
    running.insert(name);
    const auto leave = qScopeGuard([&] { running.remove(name); });
    work();
    return true;
}
