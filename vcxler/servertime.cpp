/*
 * Rounds through whole 1/300 s ticks: .999 gives tick 300, kept 1000, carrying one second.
 */
#include "vcxler/servertime.h"

QDateTime serverDateTime(const QDateTime& t) {
    if (!t.isValid()) return t;
    const int ms = t.time().msec();
    const int ticks = (ms * 3 + 5) / 10; // ms * 0.3, halves up
    const int kept = (ticks * 1000 + 150) / 300;
    return kept == ms ? t : t.addMSecs(kept - ms);
}
