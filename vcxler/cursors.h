#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The adapter catalogue: one row of data per adapter class.
struct AdapterClass {
    enum class Argument { None, Clause, FunctionCall, OrderColumn, Condition, DateShift };
    enum class Reread { AfterSend, AfterEachUpdate, AfterSendAndEachInsert, Never };

    QString name;
    // The select command; the class's argument is appended to it, except for DateShift.
    QString select;
    Argument argument = Argument::None;
    QString localName;
    QString updateTable; // empty: changes are never written
    QStringList keyFields;
    QStringList updatable; // in list order, blanks and repeated names removed
    bool readOnly = false;
    bool turkish = false;
    Reread reread = Reread::AfterSend;
    // A table of one row (settings): with overwrite its row is written whatever else changed in it.
    bool oneRow = false;
    // What the class reads, as the catalogue describes it (a table, view, function or join).
    QString source;
};

namespace cursors {
// Null for a name the catalogue does not hold; names compare without regard to case.
const AdapterClass* find(const QString& className);
const std::vector<AdapterClass>& all();
// The select command of a class with its arguments; throws DbError for arguments of the wrong form.
// `midnight` renders the date of the date and shift classes.
QString selectCommand(const AdapterClass& c, const QStringList& arguments,
                      const std::function<QString(const QDate&)>& midnight);
} // namespace cursors
