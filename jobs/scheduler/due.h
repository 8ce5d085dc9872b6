#pragma once

#include <QDateTime>
#include <QString>
#include <array>

class LocalSet;

// One calendar schedule of the settings row.
struct Schedule {
    QString mode;                    // "G" daily, "A" weekly, anything else monthly
    QString time;                    // hh:mm:ss as typed; only the first five characters count
    std::array<long long, 7> days{}; // weekday boxes: 1 PAZARTESİ (Monday) to 7 PAZAR (Sunday)
    long long dayOfMonth = 0;

    // From the current record of the settings set, by the schedule's prefix ("d_", "y_", "dg_").
    static Schedule fromSettings(const LocalSet& settings, const QString& prefix);
};

// Daily at its minute; weekly on the weekdays whose boxes are ticked; monthly on its day.
bool isDue(const Schedule& s, const QDateTime& now);
