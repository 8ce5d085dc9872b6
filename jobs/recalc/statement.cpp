/*
 * Builds the SQL text of updates and inserts, and can first fold long runs of steps into fewer
 * statements. Amounts are rounded to two places when an assignment is built; steps are then
 * rendered one by one, or folded so that the changes to one row end in one entry. The set
 * renderers turn such rows into multi-row statements, cut into chunks of a given size. Folding
 * must see the steps in the order they would run, since a later assignment can replace an earlier
 * one. Nothing is executed here: callers get text or structs.
 */
#include "jobs/recalc/statement.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

namespace {
const Decimal pictureLimit = Decimal(100000000000LL); // twelve digits before the point

// Joins the key pairs in their given order, such as bag=5 and dbag=2. The values are integers, so
// they need no quoting.
QString whereText(const Statement& s) {
    QString out;
    for (const auto& [column, value] : s.where) {
        if (!out.isEmpty()) out += QStringLiteral(" and ");
        out += column + QLatin1Char('=') + QString::number(value);
    }
    return out;
}

// The flag full decides whether numbers skip the picture limit. Single steps go through picture(),
// while a folded total may pass the limit although each amount in it fitted, so it is written in
// full.
QString renderWith(const Statement& s, const Dialect& d, bool full) {
    QString out = QStringLiteral("UPDATE ") + s.table + QStringLiteral(" set ");
    bool firstAssign = true;
    for (const Assign& a : s.set) {
        if (!firstAssign) out += QLatin1Char(',');
        firstAssign = false;
        const QString number = full ? a.number.toFixed(2) : picture(a.number).value_or(QString());
        switch (a.op) {
        case Assign::Op::Add:
            // The server reads the old value itself, as in g3=g3+12.50, so the current amount need
            // not be known here.
            out += a.column + QLatin1Char('=') + a.column + QLatin1Char('+') + number;
            break;
        case Assign::Op::SetNumber:
            out += a.column + QLatin1Char('=') + number;
            break;
        case Assign::Op::SetDate:
            out += a.column + QLatin1Char('=') + d.usDate(a.date);
            break;
        }
    }
    return out + QStringLiteral(" where ") + whereText(s);
}

QString depotWhere(const QString& itemColumn, long long item, long long depot) {
    return QStringLiteral(" where ") + itemColumn + QLatin1Char('=') + QString::number(item) +
           QStringLiteral(" and dbag=") + QString::number(depot);
}
} // namespace

bool fitsPicture(const Decimal& v) {
    // The rounded value is tested, because that is what gets written: 99999999999.99 fits, but
    // 99999999999.999 rounds to 100000000000.00 and does not. Both bounds are exclusive.
    const Decimal r = v.rounded(2);
    return r < pictureLimit && r > -pictureLimit;
}

std::optional<QString> picture(const Decimal& v) {
    if (!fitsPicture(v)) return std::nullopt;
    return v.rounded(2).toFixed(2);
}

Decimal carried(const Decimal& v) {
    // Rounding each amount before any summing makes a folded total equal to what the single
    // statements would add up to. Two amounts of 0.014 are carried as 0.01 each and give 0.02,
    // while rounding their sum of 0.028 would give 0.03.
    return v.rounded(2);
}

QString render(const Statement& s, const Dialect& d) {
    return renderWith(s, d, false);
}
QString renderFolded(const Statement& s, const Dialect& d) {
    return renderWith(s, d, true);
}

QString renderDepotUpdate(const DepotStep& s) {
    const QString v = picture(s.value).value_or(QString());
    // Changes nothing when the item has no row for the depot; renderDepotInsert makes that row,
    // with the value as its starting amount.
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" set ") + s.column + QLatin1Char('=') + s.column +
           QLatin1Char('+') + v + depotWhere(s.itemColumn, s.item, s.depot);
}

QString renderDepotInsert(const DepotStep& s) {
    const QString v = picture(s.value).value_or(QString());
    // All six texts go in by one arg call, so a percent marker inside one of them is not replaced
    // by the next.
    return QStringLiteral("INSERT INTO %1 (%2, dbag, %3) values (%4,%5,%6)")
        .arg(s.table, s.itemColumn, s.column, QString::number(s.item), QString::number(s.depot), v);
}

namespace {
// Rows are found by a hash of their table and key values and confirmed by comparing them, so
// that folding formats no text: a group folds hundreds of thousands of steps.
size_t rowHash(const QString& table, const std::vector<std::pair<QString, long long>>& where) {
    // Order counts: the same keys listed in another sequence hash differently, and sameRow would
    // not match them either. Steps for one row must name their keys in one order to be folded
    // together.
    size_t h = qHash(table);
    for (const auto& [column, value] : where)
        h = qHashMulti(h, column, value);
    return h;
}

size_t depotHash(const QString& table, long long item, long long depot) {
    return qHashMulti(0, table, item, depot);
}

// Column names are mostly the same texts (literals, interned month columns): their data is found
// by address first, and compared letter by letter only when it is not there.
template <class Items, class Name>
auto findByName(Items& items, const QString& column, Name name) -> decltype(items.begin()) {
    // Qt strings copied from one another share their data, so an equal address finds the column
    // without reading its letters.
    const QChar* data = column.constData();
    auto it = std::find_if(items.begin(), items.end(), [&](const auto& x) { return name(x).constData() == data; });
    if (it != items.end()) return it;
    // Equal names can live in separate buffers, so a miss by address proves nothing and the texts
    // are compared.
    return std::find_if(items.begin(), items.end(), [&](const auto& x) { return name(x) == column; });
}

std::vector<Assign>::iterator findColumn(std::vector<Assign>& set, const QString& column) {
    return findByName(set, column, [](const Assign& a) -> const QString& { return a.column; });
}

bool sameText(const QString& a, const QString& b) {
    // With a shared address the lengths must agree too, since two strings can start at the same
    // data and differ in size.
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

bool sameRow(const Statement& a, const Statement& b) {
    // Only the table and the keys identify a row; the assignments are not looked at, as they are
    // what gets merged.
    if (!sameText(a.table, b.table) || a.where.size() != b.where.size()) return false;
    for (size_t i = 0; i < a.where.size(); ++i)
        if (a.where[i].second != b.where[i].second || !sameText(a.where[i].first, b.where[i].first)) return false;
    return true;
}

// Collects steps into one entry per row. The indexes map a hash to positions in out, which stay
// valid because entries are only appended. Different rows may share a hash, hence the multimaps.
struct Folder {
    Folded out;
    std::unordered_multimap<size_t, int> rowIndex;   // row hash -> updates
    std::unordered_multimap<size_t, int> depotIndex; // depot row hash -> depots
    // An item's steps go to a few rows of its own, in turn: those found last are tried first.
    std::array<int, 4> recent{-1, -1, -1, -1};
    // Counts up without being reset; its remainder by four picks the slot to overwrite, so the
    // fifth row looked up by hash takes the place of the first.
    size_t nextRecent = 0;
    int rowOf(const Statement& s);
    int depotOf(const DepotStep& d);
    void add(const std::vector<Step>& steps);
};

// Finds the row's entry or appends one with no assignments, which add() then fills.
int Folder::rowOf(const Statement& s) {
    for (int r : recent)
        if (r >= 0 && sameRow(out.updates[size_t(r)], s)) return r;
    const auto found = [&] {
        const size_t h = rowHash(s.table, s.where);
        for (auto [it, end] = rowIndex.equal_range(h); it != end; ++it)
            if (sameRow(out.updates[size_t(it->second)], s)) return it->second;
        // The index is written before the entry is appended, so the current size is the new
        // entry's position.
        rowIndex.emplace(h, int(out.updates.size()));
        out.updates.push_back({s.table, {}, s.where});
        return int(out.updates.size()) - 1;
    }();
    // Reached for a row found by hash as well as for a new one; a hit among the recent rows
    // returned earlier and leaves the slots alone.
    recent[nextRecent++ % recent.size()] = found;
    return found;
}

int Folder::depotOf(const DepotStep& d) {
    const size_t h = depotHash(d.table, d.item, d.depot);
    for (auto [it, end] = depotIndex.equal_range(h); it != end; ++it) {
        const FoldedDepot& f = out.depots[it->second];
        // The item column is not compared: the entry keeps the one from its first step, so a depot
        // table is expected to use a single item column.
        if (f.table == d.table && f.item == d.item && f.depot == d.depot) return it->second;
    }
    depotIndex.emplace(h, int(out.depots.size()));
    out.depots.push_back({d.table, d.itemColumn, d.item, d.depot, {}});
    return int(out.depots.size()) - 1;
}

void Folder::add(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        if (const auto* s = std::get_if<Statement>(&step)) {
            // A refused statement changes nothing, nor does one that is not sent.
            if (s->refused || s->unsent) continue;
            // The reference holds through the inner loop, because only another rowOf call could
            // move the entries and none is made before the next step.
            std::vector<Assign>& set = out.updates[rowOf(*s)].set;
            for (const Assign& a : s->set) {
                auto same = findColumn(set, a.column);
                if (same == set.end()) {
                    set.push_back(a);
                } else if (a.op == Assign::Op::Add &&
                           (same->op == Assign::Op::Add || same->op == Assign::Op::SetNumber)) {
                    // The earlier operation is kept: adding 5 then 3 stays an addition of 8, while
                    // setting 5 then adding 3 stays a setting to 8. Setting 2 after either goes to
                    // the branch below and drops what came before.
                    same->number += a.number; // col=col+v or col=v, followed by col=col+w
                } else {
                    *same = a; // the last assignment wins
                }
            }
        } else {
            const auto& d = std::get<DepotStep>(step);
            if (d.unsent) continue;
            // Depot steps are only additions, so there is no operation to reconcile and the totals
            // simply grow.
            auto& totals = out.depots[depotOf(d)].totals;
            auto same = findByName(totals, d.column, [](const auto& t) -> const QString& { return t.first; });
            if (same == totals.end())
                totals.emplace_back(d.column, d.value);
            else
                same->second += d.value;
        }
    }
}
} // namespace

Folded fold(const std::vector<Step>& steps) {
    Folder f;
    f.add(steps);
    // The explicit move is needed, since a member of a local object would otherwise be copied out.
    return std::move(f.out);
}

Folded fold(const std::vector<ItemProgram>& items) {
    // One Folder serves the whole group, so steps of different items that touch the same row are
    // merged too, in item order.
    Folder f;
    for (const ItemProgram& item : items)
        f.add(item.steps);
    return std::move(f.out);
}

namespace {
// How a column is written over the rows of one constructor.
enum class Mode { Add, Set, Date, AddOrSet };

struct SetColumn {
    QString name;
    // Starts as the operation of the first assignment seen for the column and turns into AddOrSet
    // when another one differs.
    Mode mode;
};

QStringList chunked(const QStringList& rows, int per, const std::function<QString(const QStringList&)>& statement) {
    QStringList out;
    // At least one row per statement, as a step of 0 would never end the loop. Five rows with per
    // 2 give statements of 2, 2 and 1 rows; no rows give no statement.
    const int n = std::max(1, per);
    for (qsizetype i = 0; i < rows.size(); i += n)
        out << statement(rows.mid(i, n));
    return out;
}

// Describes the shape and not the row: a text like table|bag|dbag carries no values, so rows with
// the same table and key columns can share a statement.
QString keysOf(const Statement& s) {
    QString out = s.table;
    for (const auto& w : s.where)
        out += QLatin1Char('|') + w.first;
    return out;
}

// Writes many rows as updates from a list of values. The list of rows must not be empty, and they
// must share the table and the key columns in the same order, because the first one stands for
// all. Columns are gathered over all rows, so a row lacking one gets a filler that leaves its
// stored value as it is.
QStringList setUpdatesOfOneShape(const std::vector<const Statement*>& rows, const Dialect& d, int per) {
    const Statement& first = *rows.front();
    std::vector<SetColumn> columns;
    QHash<QString, int> columnAt;
    for (const Statement* s : rows)
        for (const Assign& a : s->set) {
            const Mode m = a.op == Assign::Op::Add ? Mode::Add : a.op == Assign::Op::SetNumber ? Mode::Set : Mode::Date;
            const auto it = columnAt.constFind(a.column);
            if (it == columnAt.constEnd()) {
                columnAt.insert(a.column, int(columns.size()));
                columns.push_back({a.column, m});
            } else if (columns[size_t(*it)].mode != m) {
                columns[size_t(*it)].mode = Mode::AddOrSet;
            }
        }

    const QString& t = first.table;
    QStringList names, assignments, match;
    for (size_t k = 0; k < first.where.size(); ++k) {
        // Names must be listed in the order the cells are written below: the keys, then each
        // column, with the s cell right after the c cell in the mixed mode.
        names << QStringLiteral("k%1").arg(k);
        match << t + QLatin1Char('.') + first.where[k].first + QStringLiteral("=v.k%1").arg(k);
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        const QString& col = columns[c].name;
        const QString v = QStringLiteral("v.c%1").arg(c);
        names << QStringLiteral("c%1").arg(c);
        switch (columns[c].mode) {
        case Mode::Add:
            // A row without this column supplies 0.00, which adds nothing.
            assignments << col + QLatin1Char('=') + t + QLatin1Char('.') + col + QLatin1Char('+') + v;
            break;
        case Mode::Set:
        case Mode::Date:
            // NULL stands for no assignment: COALESCE then falls back to the stored value.
            assignments << col + QStringLiteral("=COALESCE(") + v + QLatin1Char(',') + t + QLatin1Char('.') + col +
                               QLatin1Char(')');
            break;
        case Mode::AddOrSet:
            names << QStringLiteral("s%1").arg(c);
            // The s cell wins when it is filled. Setting 7 sends c 7's neutral 0.00 and s 7.00,
            // giving 7.00; adding 7 sends c 7.00 and s NULL, giving the stored value plus 7.00; a
            // row without the column sends 0.00 and NULL and keeps its value.
            assignments << col + QStringLiteral("=COALESCE(v.s%1,").arg(c) + t + QLatin1Char('.') + col +
                               QLatin1Char('+') + v + QLatin1Char(')');
            break;
        }
    }

    // One text per row, built in place: a group renders hundreds of thousands of cells.
    QStringList values;
    values.reserve(qsizetype(rows.size()));
    std::vector<const Assign*> assignOf(columns.size());
    const QString null = QStringLiteral("NULL"), zero = QStringLiteral("0.00");
    for (size_t r = 0; r < rows.size(); ++r) {
        const Statement& s = *rows[r];
        // The first row of each constructor carries the types.
        const bool typed = r % size_t(std::max(1, per)) == 0;
        QString row;
        row.reserve(8 * qsizetype(s.where.size() + columns.size()) + 2);
        bool firstCell = true;
        const auto cell = [&](const QString& v, Dialect::ValueType type) {
            row += firstCell ? QLatin1Char('(') : QLatin1Char(',');
            firstCell = false;
            row += typed ? d.typedValue(v, type) : v;
        };
        // The array is reused for each row; a pointer left over would write the previous row's
        // amount into this one.
        std::fill(assignOf.begin(), assignOf.end(), nullptr);
        // If a statement names a column twice, its first assignment is used. Folded statements
        // hold each column once.
        for (const Assign& x : s.set)
            if (const Assign*& at = assignOf[size_t(columnAt.value(x.column))]; !at) at = &x;
        for (const auto& w : s.where)
            cell(QString::number(w.second), Dialect::ValueType::Key);
        for (size_t ci = 0; ci < columns.size(); ++ci) {
            const Assign* a = assignOf[ci];
            const bool has = a != nullptr;
            switch (columns[ci].mode) {
            case Mode::Add:
                cell(has ? a->number.toFixed(2) : zero, Dialect::ValueType::Number);
                break;
            case Mode::Set:
                cell(has ? a->number.toFixed(2) : null, Dialect::ValueType::Number);
                break;
            case Mode::Date:
                cell(has ? d.usDate(a->date) : null, Dialect::ValueType::Date);
                break;
            case Mode::AddOrSet: {
                const bool add = has && a->op == Assign::Op::Add, set = has && a->op == Assign::Op::SetNumber;
                cell(add ? a->number.toFixed(2) : zero, Dialect::ValueType::Number);
                cell(set ? a->number.toFixed(2) : null, Dialect::ValueType::Number);
                break;
            }
            }
        }
        row += QLatin1Char(')');
        values << row;
    }
    // Chunks start at multiples of per, the same rows that were marked as typed above: with per
    // 500, rows 0, 500 and 1000. Changing one count without the other would leave a statement
    // whose first row lacks the types.
    return chunked(values, per, [&](const QStringList& part) {
        return d.updateFromValues(t, assignments, names, part, match.join(QStringLiteral(" AND ")));
    });
}
} // namespace

QStringList renderSetUpdates(const std::vector<Statement>& updates, const Dialect& d, int per) {
    std::vector<std::pair<QString, std::vector<const Statement*>>> shapes; // table and keys, in first order
    for (const Statement& s : updates) {
        // Refused and unsent statements are left out here as they are in folding, and one without
        // assignments has nothing to write.
        if (s.refused || s.unsent || s.set.empty()) continue;
        const QString key = keysOf(s);
        auto it = std::find_if(shapes.begin(), shapes.end(), [&](const auto& x) { return x.first == key; });
        if (it == shapes.end())
            shapes.push_back({key, {&s}});
        else
            it->second.push_back(&s);
    }
    QStringList out;
    for (const auto& shape : shapes)
        out << setUpdatesOfOneShape(shape.second, d, per);
    return out;
}

QStringList renderSetInserts(const std::vector<FoldedDepot>& inserts, int per) {
    std::vector<std::pair<QString, std::vector<const FoldedDepot*>>> tables;
    for (const FoldedDepot& f : inserts) {
        auto it = std::find_if(tables.begin(), tables.end(), [&](const auto& x) { return x.first == f.table; });
        if (it == tables.end())
            tables.push_back({f.table, {&f}});
        else
            it->second.push_back(&f);
    }
    QStringList out;
    for (const auto& [table, rows] : tables) {
        QStringList columns;
        // The column list is the union over the table's rows, in the order first met, since one
        // INSERT has one list for all its rows.
        for (const FoldedDepot* f : rows)
            for (const auto& t : f->totals)
                if (!columns.contains(t.first)) columns << t.first;
        QStringList values;
        for (const FoldedDepot* f : rows) {
            QStringList cells{QString::number(f->item), QString::number(f->depot)};
            for (const QString& c : columns) {
                auto t = std::find_if(f->totals.begin(), f->totals.end(), [&](const auto& x) { return x.first == c; });
                // A row without a total for the column takes the table's default. With columns g1
                // and c2, an item holding only g1 gives (5,1,10.00,DEFAULT).
                cells << (t == f->totals.end() ? QStringLiteral("DEFAULT") : t->second.toFixed(2));
            }
            values << QLatin1Char('(') + cells.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // The item column comes from the table's first row, so all rows of one table must use the
        // same one. It and dbag lead the list, matching the first two cells of each row.
        const QString head = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + rows.front()->itemColumn +
                             QStringLiteral(", dbag") + (columns.isEmpty() ? QString() : QStringLiteral(", ")) +
                             columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES ");
        out << chunked(values, per, [&](const QStringList& part) { return head + part.join(QLatin1Char(',')); });
    }
    return out;
}

Statement depotUpdate(const FoldedDepot& f) {
    // Turns the folded totals back into additions on one row. It does not go through update(), so
    // a total beyond the picture limit does not mark the statement unsent.
    Statement s{f.table, {}, {{f.itemColumn, f.item}, {QStringLiteral("dbag"), f.depot}}};
    for (const auto& [column, total] : f.totals)
        s.set.push_back({column, Assign::Op::Add, total, {}});
    return s;
}

Statement update(const QString& table, std::vector<Assign> set, std::vector<std::pair<QString, long long>> where) {
    Statement s{table, std::move(set), std::move(where)};
    // One amount that does not fit holds back the whole statement, not just its column. Dates
    // carry no amount and are not tested.
    for (const Assign& a : s.set)
        if (a.op != Assign::Op::SetDate && !fitsPicture(a.number)) s.unsent = true;
    return s;
}

Assign add(const QString& column, const Decimal& v) {
    // Rounded here, so folding and rendering both work with the two-place amount.
    return {column, Assign::Op::Add, carried(v), {}};
}
Assign setNumber(const QString& column, const Decimal& v) {
    return {column, Assign::Op::SetNumber, carried(v), {}};
}
Assign setDate(const QString& column, const QDate& d) {
    return {column, Assign::Op::SetDate, {}, d};
}

// Gives the column name of a month, such as g3 for the stem g and month 3, as a shared copy where
// one was made ahead.
QString monthly(const QString& stem, int month) {
    // The phases' stems, made once: the folding finds a column by its text's address first.
    static const QHash<QString, QStringList> made = [] {
        QHash<QString, QStringList> out;
        for (const char* s : {"g", "c", "btut", "atut"}) {
            QStringList columns;
            for (int m = 1; m <= 12; ++m)
                columns << QString::fromLatin1(s) + QString::number(m);
            out.insert(QString::fromLatin1(s), columns);
        }
        return out;
    }();
    // A month out of range or another stem still gets its text, such as g13, but as a new string
    // that folding can match only by comparing letters.
    if (validMonth(month))
        if (auto it = made.constFind(stem); it != made.constEnd()) return it->at(month - 1);
    return stem + QString::number(month);
}
bool validMonth(int month) {
    return month >= 1 && month <= 12;
}

QString depotLookup(const QString& table, const QString& itemColumn, const QStringList& keys) {
    // Lists which depot rows exist for many items at once, for instance the rows whose item column
    // is in (4,7).
    return QStringLiteral("SELECT %1, dbag FROM %2 WHERE %1 IN (%3)")
        .arg(itemColumn, table, keys.join(QLatin1Char(',')));
}

QString depotClause(const DepotStep& s) {
    // Tests the same two keys as depotWhere, item first, but starts without a blank so that it can
    // stand as a clause by itself.
    return QStringLiteral("where %1=%2 and dbag=%3").arg(s.itemColumn).arg(s.item).arg(s.depot);
}

QString joinedReset(const QString& table, const QStringList& assignments) {
    // Adds no where clause, so the assignments reach every row of the table.
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" set ") + assignments.join(QLatin1Char(','));
}
