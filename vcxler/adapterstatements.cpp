/*
 * Builds SQL text only: it runs nothing and binds nothing, so callers must supply values in the
 * order of the marks. The conditions made by compare() and condition() go as finished text into
 * update(), remove() and count().
 */
#include "vcxler/adapterstatements.h"

namespace adapterstatements {

QString narrowed(const QString& command, const QStringList& columns) {
    static const QLatin1String every("select * from ");
    // With columns a and b, "select * from t where x" becomes "select a,b from t where x";
    // everything after the matched prefix is kept as it was.
    if (columns.isEmpty() || !command.startsWith(every, Qt::CaseInsensitive)) return command;
    return QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") +
           command.mid(every.size());
}

QString compare(const QString& column, bool isNull) {
    return column + (isNull ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
}

QString condition(const QStringList& parts) {
    // Callers always write WHERE, so an empty condition still needs an expression that is true.
    return parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
}

QString insert(const QString& table, const QStringList& columns) {
    // Empty column and value lists would not be valid here.
    if (columns.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Repeats the condition's text, hence its marks too, which is why its values are bound twice.
static QString guard(const QString& table, const QString& where, bool alone) {
    return alone ? QStringLiteral(" AND (SELECT COUNT(*) FROM %1 WHERE %2) = 1").arg(table, where) : QString();
}

QString update(const QString& table, const QStringList& columns, const QString& where, bool alone) {
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
        .arg(table, sets.join(QStringLiteral(", ")), where, guard(table, where, alone));
}

QString remove(const QString& table, const QString& where, bool alone) {
    return QStringLiteral("DELETE FROM %1 WHERE %2%3").arg(table, where, guard(table, where, alone));
}

QString count(const QString& table, const QString& where) {
    return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where);
}

} // namespace adapterstatements
