#pragma once

#include <QDateTime>

// A time as the product's datetime column keeps it: in 1/300 of a second, rounded to the nearest
// (.999 is the next second, .998 is .997, .992 is .993), read back to the millisecond.
QDateTime serverDateTime(const QDateTime& t);
