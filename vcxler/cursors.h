#pragma once

#include <QString>
#include <QStringList>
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
    QString updateTable;     // empty: changes are never written
    QStringList keyFields;
    QStringList updatable;   // in list order, blanks and repeated names removed
    bool readOnly = false;
    bool turkish = false;
    Reread reread = Reread::AfterSend;
};

namespace cursors {
// Null for a name the catalogue does not hold; names compare without regard to case.
const AdapterClass* find(const QString& className);
const std::vector<AdapterClass>& all();
} // namespace cursors
