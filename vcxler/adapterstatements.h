#pragma once

#include <QString>
#include <QStringList>

// The texts an adapter sends for its changes, built from column names already escaped for the
// server; a `?` stands for each value, bound in the order the columns and conditions are given.
namespace adapterstatements {

// The select command reading only these columns when it reads every column of one source
// ("select * from"); any other command as it is.
QString narrowed(const QString& command, const QStringList& columns);

// "column = ?" for a value, "column IS NULL" for a null.
QString compare(const QString& column, bool isNull);
// The conditions joined with AND; "1 = 1" when there are none.
QString condition(const QStringList& parts);

QString insert(const QString& table, const QStringList& columns);
// Without a key the condition may fit several equal rows: `alone` adds the guard that then
// touches none (its condition's values are bound a second time).
QString update(const QString& table, const QStringList& columns, const QString& where, bool alone);
QString remove(const QString& table, const QString& where, bool alone);
// How many stored rows fit the condition, asked when an update or deletion touched none.
QString count(const QString& table, const QString& where);

} // namespace adapterstatements
