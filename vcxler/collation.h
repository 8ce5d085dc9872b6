#pragma once

#include <QString>

#include <QCollatorSortKey>

class QCollator;

// The collation local sets and local queries compare and order text with. Plain code-point order
// until a Turkish-collation adapter class is constructed; from then on Turkish alphabetical order
// for the whole program (there is no way back).
namespace collation {
void useTurkish();
bool isTurkish();
// Back to code-point order: a test that needs the program's opening state starts from it.
void reset();
// The Turkish collator once in use, else null (for sort keys over many texts).
const QCollator* collator();
// The Turkish sort key of a text (Turkish collation in use only), for sorting many texts.
QCollatorSortKey sortKey(const QString& s);
// < 0, 0, > 0.
int compare(const QString& a, const QString& b);
// Exact equality with trailing blanks ignored, as stored text compares.
bool sameText(const QString& a, const QString& b);
// The text without trailing blanks.
QString rightTrimmed(const QString& s);
} // namespace collation
