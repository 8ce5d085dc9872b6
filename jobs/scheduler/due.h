#pragma once

#include <QDateTime>
#include <QString>
#include <array>

class LocalSet;

// One calendar schedule of the settings row.
struct Schedule {
    QString mode;  // "G" daily, "A" weekly, anything else monthly
    QString time;  // hh:mm:ss as typed; only the first five characters count
    std::array<long long, 7> days{}; // day boxes 1 to 7
    long long dayOfMonth = 0;

    // From the current record of the settings set, by the schedule's prefix ("d_", "y_", "dg_").
    static Schedule fromSettings(const LocalSet& settings, const QString& prefix);
};

// Weekly box n is compared with the day of the month, as the stored settings have always meant.
bool isDue(const Schedule& s, const QDateTime& now);
