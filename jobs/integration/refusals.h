#pragma once

#include <QString>

class Assistant;

// Lines about a name that a job must leave alone for now (a hostile name, a file still waiting
// to be sent) come once per name, reason and day, not at every tick. Kept with the assistant it
// belongs to.
// True the first time `key` is seen on `day`; later calls on that day give false.
bool firstToday(Assistant& a, const QString& day, const QString& key);
// Whether `key` was noted on `day`, without noting it.
bool seenToday(Assistant& a, const QString& day, const QString& key);
