/*
 * Runs queries over local sets in memory and updates such sets in place. A Query first gathers its
 * sets, conditions, outputs, groups and order, with field names resolved to column numbers through
 * Columns; build() then joins, filters, projects or groups, sorts, and hands back a new set.
 * Between the steps a combined record is just one record index per source set, all laid end to end
 * in a single vector, and Row turns such a slice back into values. The query keeps pointers to its
 * sets, so they must outlive it and stay unchanged during a build.
 */
#include "vcxler/localquery.h"

#include "vcxler/collation.h"
#include "vcxler/dberror.h"
#include "vcxler/localsets.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <cstddef>
#include <optional>

namespace localquery {

namespace {

// The upper-case name is part of the message, so the same field gives the same text however the
// caller wrote it.
DbError unknown(const QString& name) {
    return DbError(12, QStringLiteral("Field '%1' is not found.").arg(name.toUpper()));
}

// Equal keys for values that compare equal: numbers by value, text without trailing blanks.
// Null has no key.
std::optional<QString> keyOf(const QVariant& v) {
    // The leading letter keeps types apart: the number 1 gives a key starting with "n" and the
    // text 1 gives "s1", so the two never match in a join or share a group.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    // Decimal is a registered type without a constant id, so it is tested by its QMetaType before
    // the switch.
    if (v.metaType() == QMetaType::fromType<Decimal>()) return QStringLiteral("n") + v.value<Decimal>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("b1") : QStringLiteral("b0");
    case QMetaType::QDateTime:
        return QStringLiteral("d") + QString::number(v.toDateTime().toMSecsSinceEpoch());
    default:
        return QStringLiteral("s") + collation::rightTrimmed(v.toString());
    }
}

int compareValues(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull(), nb = b.isNull();
    // Nulls sort before values, and two nulls are equal. sort() follows the same rule for its
    // prepared text keys, so both ways of comparing give one order.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (a.metaType() == QMetaType::fromType<Decimal>() && b.metaType() == QMetaType::fromType<Decimal>()) {
        const auto c = a.value<Decimal>() <=> b.value<Decimal>();
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // The type of `a` alone picks the comparison and `b` is converted to it, so both values should
    // come from the same column.
    switch (a.metaType().id()) {
    case QMetaType::Bool:
        return int(a.toBool()) - int(b.toBool());
    case QMetaType::QDateTime: {
        const auto x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : y < x ? 1 : 0;
    }
    default:
        return collation::compare(collation::rightTrimmed(a.toString()), collation::rightTrimmed(b.toString()));
    }
}

std::pair<QString, QString> splitAlias(const QString& text) {
    // simplified() turns tabs and repeated blanks into single ones, so " as " is found however the
    // text was spaced. For "a.total as Sum" it is found at 7, which gives "a.total" and, four
    // characters on, "Sum".
    const QString t = text.simplified();
    const qsizetype as = t.lastIndexOf(QLatin1String(" as "), -1, Qt::CaseInsensitive);
    if (as < 0) return {t, QString()};
    return {t.left(as).trimmed(), t.mid(as + 4).trimmed()};
}

} // namespace

void Columns::add(const LocalSet& set, int source) {
    const QString prefix = set.name().toLower() + QLatin1Char('.');
    for (int i = 0; i < int(set.fields().size()); ++i) {
        const auto& f = set.fields()[i];
        Column c{source, i, f.name, prefix + f.name.toLower(), f.kind};
        const int at = int(cols.size());
        cols.push_back(c);
        // The first set to bring a plain name keeps it, while the qualified name is entered for
        // each field. With a(id, name) and then b(id), "id" is column 0 and "b.id" is column 2.
        if (!byName.contains(f.name.toLower())) byName.insert(f.name.toLower(), at);
        byName.insert(c.qualified, at);
    }
}

int Columns::find(const QString& name) const {
    // The keys are lower-case, so a name already written that way is found without making a copy;
    // others are trimmed and lowered for a second try.
    auto it = byName.constFind(name);
    if (it == byName.cend()) it = byName.constFind(name.trimmed().toLower());
    return it == byName.cend() ? -1 : *it;
}

int Columns::checked(const QString& name) const {
    const int i = find(name);
    if (i < 0) throw unknown(name);
    return i;
}

// Goes from the query's column to its set, then to that set's record in this combined row. The
// column is not checked, so the -1 that column() gives for an unknown field must not be passed in.
QVariant Row::value(int column) const {
    const Column& c = cols->all()[column];
    return (*sets)[c.source]->at(recs[c.source], c.field);
}

Query::Query(const LocalSet& from) {
    sets.push_back(&from);
    cols.add(from, 0);
}

Query& Query::join(const LocalSet& set, const QString& leftField, const QString& rightField) {
    // Both fields are looked up before anything is changed, so a wrong name throws and leaves the
    // query as it was. The left field is resolved before the new set is added, so it can only
    // belong to an earlier set.
    const int left = cols.checked(leftField);
    const int right = set.fieldIndex(rightField);
    if (right < 0) throw unknown(rightField);
    // The set's number is the size before push_back, and joins[j] therefore always belongs to
    // sets[j + 1]. joined() relies on that.
    cols.add(set, int(sets.size()));
    sets.push_back(&set);
    joins.emplace_back(left, right);
    return *this;
}

Query& Query::where(Condition condition) {
    // An empty condition is dropped, so a caller may pass an optional one. Several conditions must
    // all hold.
    if (condition) conditions.push_back(std::move(condition));
    return *this;
}

Query& Query::select(const QStringList& fields) {
    for (const QString& f : fields) {
        const auto [field, alias] = splitAlias(f);
        const int c = cols.checked(field);
        // Without an alias the output takes the field's own name, so "set.field" comes out as
        // plain "field".
        outputs.push_back({Output::Kind::Field, c, alias.isEmpty() ? cols.all()[c].name : alias});
    }
    return *this;
}

Query& Query::sum(const QString& field, const QString& as) {
    outputs.push_back({Output::Kind::Sum, cols.checked(field), as});
    return *this;
}

Query& Query::count(const QString& as) {
    // A count reads no column; the -1 is never used as an index, because grouped() takes the
    // number of rows instead.
    outputs.push_back({Output::Kind::Count, -1, as});
    return *this;
}

Query& Query::groupBy(const QStringList& fields) {
    for (const QString& f : fields)
        groups.push_back(cols.checked(f));
    return *this;
}

Query& Query::orderBy(const QStringList& fields) {
    // The names are not checked here. They refer to output fields, which are known only in
    // build(), so an unknown one throws there.
    order += fields;
    return *this;
}

LocalSet& Query::into(const QString& name) {
    // The result is complete before put() is entered, so the sources have been read in full by the
    // time a set of the same name is closed.
    return LocalSets::instance().put(build(name));
}

// Makes the combined records, base set first, then one hash join for each further set in the order
// they were added.
std::vector<int> Query::joined() const {
    const int width = int(sets.size());
    // The combined records, `width` record indexes each.
    std::vector<int> tuples;
    const LocalSet& base = *sets[0];
    tuples.reserve(size_t(base.count()) * width);
    for (int i = 0; i < base.recordCount(); ++i)
        if (base.state(i) != LocalSet::State::Deleted) {
            tuples.push_back(i);
            // The places of sets not yet joined hold -1. With three sets and base records 0 and 1
            // the vector starts as 0,-1,-1,1,-1,-1.
            tuples.insert(tuples.end(), width - 1, -1);
        }

    for (int j = 0; j < int(joins.size()); ++j) {
        const int src = j + 1;
        const LocalSet& right = *sets[src];
        const int rightField = joins[j].second;
        // The right set is indexed by key once, so each left record needs one lookup and not a
        // pass over the whole set. Null values have no key and are left out.
        QHash<QString, std::vector<int>> byKey;
        byKey.reserve(qsizetype(right.recordCount()));
        for (int i = 0; i < right.recordCount(); ++i)
            if (right.state(i) != LocalSet::State::Deleted)
                if (auto k = keyOf(right.at(i, rightField))) byKey[*k].push_back(i);
        std::vector<int> joined;
        joined.reserve(tuples.size());
        for (size_t t = 0; t < tuples.size(); t += width) {
            const Row row(cols, sets, &tuples[t]);
            const auto k = keyOf(row.value(joins[j].first));
            // A null or unmatched left value drops the record, which makes this an inner join.
            if (!k) continue;
            auto it = byKey.constFind(*k);
            if (it == byKey.cend()) continue;
            // Each match gives its own copy of the left record. If base record 0 matches records 4
            // and 7 of the second of three sets, the result is 0,4,-1,0,7,-1. Left order is kept,
            // with matches in the right set's order.
            for (int r : *it) {
                const size_t at = joined.size();
                const auto from = tuples.begin() + std::ptrdiff_t(t);
                joined.insert(joined.end(), from, from + width);
                joined[at + src] = r;
            }
        }
        tuples = std::move(joined);
    }

    return tuples;
}

void Query::filter(std::vector<int>& tuples) const {
    const int width = int(sets.size());
    // Moves the kept records towards the front of the same vector. `kept` never passes `t`, so no
    // record is overwritten before its conditions have been tested.
    size_t kept = 0;
    for (size_t t = 0; t < tuples.size(); t += width) {
        const Row row(cols, sets, &tuples[t]);
        if (std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) { return c(row); })) {
            const auto from = tuples.begin() + std::ptrdiff_t(t);
            std::copy(from, from + width, tuples.begin() + std::ptrdiff_t(kept));
            kept += width;
        }
    }
    tuples.resize(kept);
}

bool Query::aggregates() const {
    return !groups.empty() ||
           std::any_of(outputs.begin(), outputs.end(), [](const Output& o) { return o.kind != Output::Kind::Field; });
}

std::vector<Query::Output> Query::outputList() const {
    const bool aggregates = this->aggregates();
    std::vector<Output> outs = outputs;
    // When no plain field was asked for, a grouped query shows its group fields ahead of the sums
    // and counts, and a query without aggregates shows every column. Once select() names a field,
    // group fields are not added.
    if (std::none_of(outs.begin(), outs.end(), [](const Output& o) { return o.kind == Output::Kind::Field; })) {
        std::vector<Output> fieldsFirst;
        if (aggregates) {
            for (int g : groups)
                fieldsFirst.push_back({Output::Kind::Field, g, cols.all()[g].name});
        } else {
            for (int c = 0; c < int(cols.all().size()); ++c)
                fieldsFirst.push_back({Output::Kind::Field, c, cols.all()[c].name});
        }
        fieldsFirst.insert(fieldsFirst.end(), outs.begin(), outs.end());
        outs = std::move(fieldsFirst);
    }

    return outs;
}

std::vector<LocalSet::Field> Query::renamed(const std::vector<Output>& outs) const {
    std::vector<LocalSet::Field> fields;
    fields.reserve(outs.size());
    QHash<QString, int> used;
    for (const Output& o : outs) {
        QString n = o.name;
        // Repeats are counted without regard to case and the first keeps its name: Id, id, ID
        // become Id, id_2, ID_3. orderBy() must use these final names.
        const int times = used[n.toLower()]++;
        if (times > 0) n += QLatin1Char('_') + QString::number(times + 1);
        const LocalSet::Kind kind = o.kind == Output::Kind::Field ? cols.all()[o.column].kind : LocalSet::Kind::Number;
        fields.push_back({n, kind});
    }

    return fields;
}

std::vector<LocalSet::Record> Query::records(const std::vector<int>& tuples, const std::vector<Output>& outs) const {
    return aggregates() ? grouped(tuples, outs) : projected(tuples, outs);
}

// Used only when there are no aggregates, so every output here is a field with a real column
// number.
std::vector<LocalSet::Record> Query::projected(const std::vector<int>& tuples, const std::vector<Output>& outs) const {
    const int width = int(sets.size());
    std::vector<LocalSet::Record> out;
    const int n = int(outs.size());
    auto fieldValue = [&](const int* rec, int column) { return Row(cols, sets, rec).value(column); };
    out.reserve(tuples.size() / std::max(width, 1));
    for (size_t t = 0; t < tuples.size(); t += width) {
        LocalSet::Record r;
        r.current.reserve(n);
        for (const Output& o : outs)
            r.current.append(fieldValue(&tuples[t], o.column));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<LocalSet::Record> Query::grouped(const std::vector<int>& tuples, const std::vector<Output>& outs) const {
    const int width = int(sets.size());
    std::vector<LocalSet::Record> out;
    const int n = int(outs.size());
    auto fieldValue = [&](const int* rec, int column) { return Row(cols, sets, rec).value(column); };
    struct Group {
        // The offset in `tuples` of the group's first record. Field outputs are read from it, so a
        // field that is not grouped by shows that record's value.
        size_t first;
        std::vector<Decimal> sums;
        long long rows = 0;
    };
    std::vector<Group> found;
    QHash<QString, int> byKey;
    const int nsum =
        int(std::count_if(outs.begin(), outs.end(), [](const Output& o) { return o.kind == Output::Kind::Sum; }));
    for (size_t t = 0; t < tuples.size(); t += width) {
        int gi = 0;
        if (!groups.empty()) {
            QString key;
            for (int g : groups) {
                // Here nulls do share a group, unlike in a join. Their mark cannot equal a real
                // key, since those start with a letter.
                key += keyOf(fieldValue(&tuples[t], g)).value_or(QStringLiteral("\x01"));
                // The separator keeps neighbouring parts apart: without it the texts "as","b" and
                // "a","sb" would both make the key "sassb".
                key += QChar(0x1f);
            }
            auto it = byKey.constFind(key);
            if (it == byKey.cend()) {
                gi = int(found.size());
                byKey.insert(key, gi);
                found.push_back({t, std::vector<Decimal>(nsum), 0});
            } else {
                gi = *it;
            }
        } else if (found.empty()) {
            found.push_back({t, std::vector<Decimal>(nsum), 0});
        }
        // The group is reached by index and the reference taken only now, because push_back above
        // may move the vector's contents.
        Group& g = found[gi];
        ++g.rows;
        // `s` counts only the Sum outputs, in output order. The loop that writes the results
        // counts the same way, so each sum lands in its own field.
        int s = 0;
        for (const Output& o : outs)
            if (o.kind == Output::Kind::Sum)
                g.sums[s++] += LocalSet::numberOf(fieldValue(&tuples[t], o.column), cols.all()[o.column].name);
    }
    if (found.empty() && groups.empty() && !tuples.empty()) found.push_back({0, std::vector<Decimal>(nsum), 0});
    out.reserve(found.size());
    for (const Group& g : found) {
        LocalSet::Record r;
        r.current.reserve(n);
        int s = 0;
        for (const Output& o : outs) {
            switch (o.kind) {
            case Output::Kind::Field:
                r.current.append(fieldValue(&tuples[g.first], o.column));
                break;
            case Output::Kind::Sum:
                r.current.append(QVariant::fromValue(g.sums[s++]));
                break;
            case Output::Kind::Count:
                r.current.append(QVariant::fromValue(Decimal(g.rows)));
                break;
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

// Orders the finished records by the output fields named in orderBy(), the first key deciding and
// later ones breaking ties.
void Query::sort(std::vector<LocalSet::Record>& out, const std::vector<LocalSet::Field>& fields,
                 const QString& name) const {
    struct Key {
        int field;
        bool desc;
        std::vector<std::optional<QCollatorSortKey>> text; // Turkish sort keys of a text field
    };
    std::vector<Key> keys;
    // A set without records, made only so that names are looked up among the output fields by the
    // set's own fieldIndex().
    auto probe = std::make_unique<LocalSet>(name, fields);
    for (const QString& o : order) {
        QString f = o.simplified();
        bool desc = false;
        if (f.endsWith(QLatin1String(" desc"), Qt::CaseInsensitive)) {
            desc = true;
            f.chop(5);
        } else if (f.endsWith(QLatin1String(" asc"), Qt::CaseInsensitive)) {
            f.chop(4);
        }
        const int i = probe->fieldIndex(f);
        if (i < 0) throw unknown(f);
        Key k{i, desc, {}};
        // Sort keys are made once per record, as a sort compares each record many times. Without a
        // collator the list stays empty and compareValues() is used.
        if (fields[i].kind == LocalSet::Kind::Text && collation::collator()) {
            k.text.reserve(out.size());
            for (const auto& r : out)
                k.text.push_back(r.current[i].isNull() ? std::nullopt
                                                       : std::optional(collation::sortKey(
                                                             collation::rightTrimmed(r.current[i].toString()))));
        }
        keys.push_back(std::move(k));
    }
    std::vector<int> idx(out.size());
    for (int i = 0; i < int(idx.size()); ++i)
        idx[i] = i;
    // Positions are sorted and not the records, because the prepared text keys are found by
    // original position. The stable sort leaves records with equal keys in the order the build
    // found them.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            int c;
            if (!k.text.empty()) {
                const auto &x = k.text[a], &y = k.text[b];
                // A missing key gives 0 - 1 = -1 against a present one, so nulls come first, and
                // two nulls give 0. Descending order turns this round and puts them last.
                c = !x || !y ? int(bool(x)) - int(bool(y)) : x->compare(*y);
            } else {
                c = compareValues(out[a].current[k.field], out[b].current[k.field]);
            }
            if (c != 0) return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<LocalSet::Record> sorted;
    sorted.reserve(out.size());
    // Each position occurs once in `idx`, so no record is moved from twice.
    for (int i : idx)
        sorted.push_back(std::move(out[i]));
    out = std::move(sorted);
}

std::unique_ptr<LocalSet> Query::build(const QString& name) {
    std::vector<int> tuples = joined();
    // Filtering waits until all joins are done, so a condition can read fields of any set in the
    // query.
    if (!conditions.empty()) filter(tuples);
    const std::vector<Output> outs = outputList();
    std::vector<LocalSet::Field> fields = renamed(outs);
    std::vector<LocalSet::Record> out = records(tuples, outs);
    if (!order.isEmpty()) sort(out, fields, name);
    // The old values are set equal to the current ones, so the new set starts without differences
    // between them.
    for (auto& r : out)
        r.old = r.current;
    tally = int(out.size());
    // The set is made from `fields` before reset() takes them over by move; the other way round it
    // would be given a moved-from list.
    auto result = std::make_unique<LocalSet>(name, fields);
    result->reset(std::move(fields), std::move(out));
    return result;
}

int update(LocalSet& set, const Condition& condition, const std::vector<std::pair<QString, QVariant>>& assignments) {
    std::vector<std::pair<int, QVariant>> targets;
    // All fields are resolved and their values converted before any record is touched, so an
    // unknown name throws with the set unchanged.
    for (const auto& [field, value] : assignments) {
        const int i = set.fieldIndex(field);
        if (i < 0) throw unknown(field);
        targets.emplace_back(i, LocalSet::convert(value, set.fields()[i].kind));
    }
    Columns cols;
    cols.add(set, 0);
    const std::vector<const LocalSet*> sets{&set};
    int changed = 0;
    for (int i = 0; i < set.recordCount(); ++i) {
        if (set.state(i) == LocalSet::State::Deleted) continue;
        // With a single set a combined record is one index, so the address of `i` serves as the
        // list Row expects. The condition sees the record before its own change.
        if (condition && !condition(Row(cols, sets, &i))) continue;
        LocalSet::Record& r = set.edit(i);
        for (const auto& [field, value] : targets)
            r.current[field] = value;
        // Only an unchanged record becomes Changed; one in another state keeps it. The count
        // includes records whose new values equal the old.
        if (r.state == LocalSet::State::Unchanged) r.state = LocalSet::State::Changed;
        ++changed;
    }
    return changed;
}

} // namespace localquery
