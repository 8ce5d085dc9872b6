#pragma once

#include "vcxler/decimal.h"
#include "vcxler/dialect.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Statement conventions of the recalculation: quantities, amounts and prices rounded to two decimals
// (half away from zero) in the picture "99999999999.99" without blanks; nothing when the value has
// more than eleven digits before the point.
std::optional<QString> picture(const Decimal& v);
bool fitsPicture(const Decimal& v);
// The value as a statement carries it: rounded to two decimals.
Decimal carried(const Decimal& v);

// One assignment of an update: "col=col+v", "col=v" or "col=<date>".
struct Assign {
    enum class Op { Add, SetNumber, SetDate };
    QString column;
    Op op = Op::Add;
    Decimal number; // already rounded to two decimals
    QDate date;
};

// One statement of a template: an update of one table narrowed by whole numbers.
struct Statement {
    QString table;
    std::vector<Assign> set;
    std::vector<std::pair<QString, long long>> where;
    // Names a column the table does not have (a month outside 1 to 12): the server refuses it.
    bool refused = false;
    // A value did not fit the picture: the statement is not sent.
    bool unsent = false;
};

// The depot test of one contact and the update or insert that follows it.
struct DepotStep {
    QString table;      // yagdepo, emtiadepo
    QString itemColumn; // ybag, ebag
    long long item = 0;
    long long depot = 0;
    QString column; // dnbasi, giris, ckis
    Decimal value;
    bool unsent = false;
};

using Step = std::variant<Statement, DepotStep>;

// One item's steps in the order of its phase.
struct ItemProgram {
    QString label; // table and key, for lines
    std::vector<Step> steps;
};

// Texts exactly as the templates give them (T-SQL), dates rendered by the dialect.
QString render(const Statement& s, const Dialect& d);
QString renderDepotUpdate(const DepotStep& s);
QString renderDepotInsert(const DepotStep& s);

// The final values of an item's steps: one update per table row and one update or insert per
// depot row, each value the exact sum of the values its steps would add.
struct FoldedDepot {
    QString table, itemColumn;
    long long item = 0, depot = 0;
    std::vector<std::pair<QString, Decimal>> totals; // column, sum, in order of first contact
};
struct Folded {
    std::vector<Statement> updates; // totals written in full
    std::vector<FoldedDepot> depots;
};
Folded fold(const std::vector<Step>& steps);
// Items touch rows of their own; folded together, a group's changes are still exactly the sum of
// its statements in order.
Folded fold(const std::vector<ItemProgram>& items);

// Folded values are written in full: a total the column holds may pass eleven digits.
QString renderFolded(const Statement& s, const Dialect& d);

// A group's folded changes as set statements: per table and key columns one update from a table
// value constructor of at most `rowsPerConstructor` rows, in the order the tables first appear.
// Each row's columns take exactly what its folded statement gives them; columns another row of
// the constructor sets are left as they are.
QStringList renderSetUpdates(const std::vector<Statement>& updates, const Dialect& d, int rowsPerConstructor = 1000);
// Depot rows not yet present as one insert per table of at most `rowsPerConstructor` rows;
// a column a row does not touch takes its default, as its own insert would give it.
QStringList renderSetInserts(const std::vector<FoldedDepot>& inserts, int rowsPerConstructor = 1000);
// A present depot row's folded update as a statement of its table.
Statement depotUpdate(const FoldedDepot& f);

// The depot rows present for the items of a group: "SELECT col, dbag FROM table WHERE col IN (keys)".
QString depotLookup(const QString& table, const QString& itemColumn, const QStringList& keys);
// The clause of one depot row's read.
QString depotClause(const DepotStep& s);
// The resets of one table as one update: "UPDATE table set " and the assignments.
QString joinedReset(const QString& table, const QStringList& assignments);

// Helpers of the phases.
Statement update(const QString& table, std::vector<Assign> set, std::vector<std::pair<QString, long long>> where);
Assign add(const QString& column, const Decimal& v);
Assign setNumber(const QString& column, const Decimal& v);
Assign setDate(const QString& column, const QDate& d);
// "stem" + month, and whether the month names a column.
QString monthly(const QString& stem, int month);
bool validMonth(int month);
