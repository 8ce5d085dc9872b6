#pragma once

#include "vcxler/localset.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Local queries over local sets: selection, condition, order, grouping with sums, equality joins.
// The result is a new local set that belongs to no adapter and is never sent.
namespace localquery {

struct Column {
    int source = 0; // which set of the query
    int field = 0;  // field index in that set
    QString name;
    QString qualified; // lower-case "set.field"
    LocalSet::Kind kind = LocalSet::Kind::Text;
};

// The fields of the sets of a query, by "field" (the first set that has it) or "set.field".
class Columns {
public:
    void add(const LocalSet& set, int source);
    // -1 when unknown.
    int find(const QString& name) const;
    int checked(const QString& name) const; // throws DbError
    const std::vector<Column>& all() const { return cols; }

private:
    std::vector<Column> cols;
    QHash<QString, int> byName;
};

// One combined record of a query (one record of each set), as a condition sees it.
class Row {
public:
    Row(const Columns& columns, const std::vector<const LocalSet*>& sets, const int* records)
        : cols(&columns), sets(&sets), recs(records) {}

    int column(const QString& field) const { return cols->find(field); }
    QVariant value(int column) const;
    QVariant value(const QString& field) const { return value(cols->checked(field)); }
    QString text(const QString& field) const { return LocalSet::textOf(value(field)); } // trimmed
    Decimal number(const QString& field) const { return LocalSet::numberOf(value(field), field); }
    long long integer(const QString& field) const { return number(field).toLongLong(); }
    bool logical(const QString& field) const { return LocalSet::logicalOf(value(field)); }
    QDateTime dateTime(const QString& field) const { return LocalSet::dateTimeOf(value(field)); }
    bool isNull(const QString& field) const { return value(field).isNull(); }

private:
    const Columns* cols;
    const std::vector<const LocalSet*>* sets;
    const int* recs;
};

using Condition = std::function<bool(const Row&)>;

class Query {
public:
    explicit Query(const LocalSet& from);

    // Inner join: the records of `set` whose `rightField` equals `leftField` of the sets already in
    // the query (text compared without trailing blanks; null matches nothing).
    Query& join(const LocalSet& set, const QString& leftField, const QString& rightField);
    Query& where(Condition condition);
    // Output fields: "field", "set.field", either followed by " as name". All fields when none.
    Query& select(const QStringList& fields);
    // Sum of a number field per group (nulls count as nothing).
    Query& sum(const QString& field, const QString& as);
    Query& count(const QString& as);
    // With sums or counts and no grouping the result has one record.
    Query& groupBy(const QStringList& fields);
    // Output fields, each optionally followed by " desc". Text in the program's collation.
    Query& orderBy(const QStringList& fields);

    // Builds the result and puts it under `name` (closing any set of that name).
    LocalSet& into(const QString& name);
    std::unique_ptr<LocalSet> build(const QString& name);
    // Records the last build found.
    int found() const { return tally; }

private:
    struct Output {
        enum class Kind { Field, Sum, Count } kind = Kind::Field;
        int column = -1;
        QString name;
    };

    // The steps of build(), in their order.
    std::vector<int> joined() const; // the combined records, one index per set each
    void filter(std::vector<int>& tuples) const;
    bool aggregates() const;
    std::vector<Output> outputList() const;                                      // all fields when none named
    std::vector<LocalSet::Field> renamed(const std::vector<Output>& outs) const; // repeated names numbered
    std::vector<LocalSet::Record> records(const std::vector<int>& tuples, const std::vector<Output>& outs) const;
    std::vector<LocalSet::Record> projected(const std::vector<int>& tuples, const std::vector<Output>& outs) const;
    std::vector<LocalSet::Record> grouped(const std::vector<int>& tuples, const std::vector<Output>& outs) const;
    void sort(std::vector<LocalSet::Record>& out, const std::vector<LocalSet::Field>& fields,
              const QString& name) const; // Turkish order for text

    std::vector<const LocalSet*> sets;
    Columns cols;
    std::vector<std::pair<int, int>> joins; // left column, right field (of the next set)
    std::vector<Condition> conditions;
    std::vector<Output> outputs;
    std::vector<int> groups;
    QStringList order;
    int tally = 0;
};

// Local update: sets the fields of every record meeting the condition (all records when it is
// empty), as changing a field does. Returns the number of records changed.
int update(LocalSet& set, const Condition& condition, const std::vector<std::pair<QString, QVariant>>& assignments);

} // namespace localquery
