/*
 * Builds a schedule from the settings row and tests a moment against it, to the minute. Nothing
 * here remembers a run, so repeated calls within a due minute all answer true.
 */
#include "jobs/scheduler/due.h"

#include "vcxler/localset.h"

Schedule Schedule::fromSettings(const LocalSet& settings, const QString& prefix) {
    Schedule s;
    s.mode = settings.text(prefix + QStringLiteral("gunayyil"));
    s.time = settings.value(prefix + QStringLiteral("saat")).toString();
    // Columns count from 1 and the array from 0: gun1 goes to days[0], gun7 to days[6].
    for (int n = 0; n < 7; ++n)
        s.days[n] = settings.integer(prefix + QStringLiteral("gun%1").arg(n + 1));
    s.dayOfMonth = settings.integer(prefix + QStringLiteral("ayingunu"));
    return s;
}

bool isDue(const Schedule& s, const QDateTime& now) {
    const QString m = now.time().toString(QStringLiteral("HH:mm:ss")).left(5);
    const QString t = s.time.trimmed().left(5);
    if (t != m) return false;
    const QString mode = s.mode.trimmed();
    if (mode == QLatin1String("G")) return true;
    // Box n carries the name of weekday n: PAZARTESİ is 1, PAZAR is 7, as QDate counts them.
    if (mode == QLatin1String("A")) return s.days[now.date().dayOfWeek() - 1] == 1;
    // Day 31 matches only in months that have it; 0 never matches.
    return s.dayOfMonth == now.date().day();
}
