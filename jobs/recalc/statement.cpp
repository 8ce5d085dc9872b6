#include "jobs/recalc/statement.h"

#include <QHash>
#include <algorithm>

namespace {
const Decimal pictureLimit = Decimal(100000000000LL); // twelve digits before the point

QString whereText(const Statement& s) {
    QString out;
    for (const auto& [column, value] : s.where) {
        if (!out.isEmpty())
            out += QStringLiteral(" and ");
        out += column + QLatin1Char('=') + QString::number(value);
    }
    return out;
}

QString renderWith(const Statement& s, const Dialect& d, bool full) {
    QString out = QStringLiteral("UPDATE ") + s.table + QStringLiteral(" set ");
    bool firstAssign = true;
    for (const Assign& a : s.set) {
        if (!firstAssign)
            out += QLatin1Char(',');
        firstAssign = false;
        const QString number = full ? a.number.toFixed(2) : picture(a.number).value_or(QString());
        switch (a.op) {
        case Assign::Op::Add:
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

std::optional<QString> picture(const Decimal& v) {
    const Decimal r = v.rounded(2);
    if (r >= pictureLimit || r <= -pictureLimit)
        return std::nullopt;
    return r.toFixed(2);
}

Decimal carried(const Decimal& v) { return v.rounded(2); }

QString render(const Statement& s, const Dialect& d) { return renderWith(s, d, false); }
QString renderFolded(const Statement& s, const Dialect& d) { return renderWith(s, d, true); }

QString renderDepotUpdate(const DepotStep& s) {
    const QString v = picture(s.value).value_or(QString());
    return QStringLiteral("UPDATE ") + s.table + QStringLiteral(" set ") + s.column + QLatin1Char('=') + s.column +
           QLatin1Char('+') + v + depotWhere(s.itemColumn, s.item, s.depot);
}

QString renderDepotInsert(const DepotStep& s) {
    const QString v = picture(s.value).value_or(QString());
    return QStringLiteral("INSERT INTO %1 (%2, dbag, %3) values (%4,%5,%6)")
        .arg(s.table, s.itemColumn, s.column, QString::number(s.item), QString::number(s.depot), v);
}

QString renderFoldedDepotUpdate(const FoldedDepot& f) {
    QString set;
    for (const auto& [column, total] : f.totals) {
        if (!set.isEmpty())
            set += QLatin1Char(',');
        set += column + QLatin1Char('=') + column + QLatin1Char('+') + total.toFixed(2);
    }
    return QStringLiteral("UPDATE ") + f.table + QStringLiteral(" set ") + set + depotWhere(f.itemColumn, f.item, f.depot);
}

QString renderFoldedDepotInsert(const FoldedDepot& f) {
    QString columns = f.itemColumn + QStringLiteral(", dbag");
    QString values = QString::number(f.item) + QLatin1Char(',') + QString::number(f.depot);
    for (const auto& [column, total] : f.totals) {
        columns += QStringLiteral(", ") + column;
        values += QLatin1Char(',') + total.toFixed(2);
    }
    return QStringLiteral("INSERT INTO ") + f.table + QStringLiteral(" (") + columns + QStringLiteral(") values (") +
           values + QLatin1Char(')');
}

Folded fold(const std::vector<Step>& steps) {
    Folded out;
    QHash<QString, int> rowIndex;   // table + where -> updates
    QHash<QString, int> depotIndex; // table + item + depot -> depots
    for (const Step& step : steps) {
        if (const auto* s = std::get_if<Statement>(&step)) {
            // A refused statement changes nothing, nor does one that is not sent.
            if (s->refused || s->unsent)
                continue;
            const QString key = s->table + QLatin1Char('|') + whereText(*s);
            auto it = rowIndex.find(key);
            if (it == rowIndex.end()) {
                it = rowIndex.insert(key, int(out.updates.size()));
                out.updates.push_back({s->table, {}, s->where});
            }
            std::vector<Assign>& set = out.updates[*it].set;
            for (const Assign& a : s->set) {
                auto same = std::find_if(set.begin(), set.end(), [&](const Assign& b) { return b.column == a.column; });
                if (same == set.end()) {
                    set.push_back(a);
                } else if (a.op == Assign::Op::Add && same->op == Assign::Op::Add) {
                    same->number += a.number;
                } else if (a.op == Assign::Op::Add && same->op == Assign::Op::SetNumber) {
                    same->number += a.number; // col=v followed by col=col+w
                } else {
                    *same = a; // the last assignment wins
                }
            }
        } else {
            const auto& d = std::get<DepotStep>(step);
            if (d.unsent)
                continue;
            const QString key = d.table + QLatin1Char('|') + QString::number(d.item) + QLatin1Char('|') +
                                QString::number(d.depot);
            auto it = depotIndex.find(key);
            if (it == depotIndex.end()) {
                it = depotIndex.insert(key, int(out.depots.size()));
                out.depots.push_back({d.table, d.itemColumn, d.item, d.depot, {}});
            }
            auto& totals = out.depots[*it].totals;
            auto same = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == d.column; });
            if (same == totals.end())
                totals.emplace_back(d.column, d.value);
            else
                same->second += d.value;
        }
    }
    return out;
}

Statement update(const QString& table, std::vector<Assign> set, std::vector<std::pair<QString, long long>> where) {
    Statement s{table, std::move(set), std::move(where)};
    for (const Assign& a : s.set)
        if (a.op != Assign::Op::SetDate && !picture(a.number))
            s.unsent = true;
    return s;
}

Assign add(const QString& column, const Decimal& v) { return {column, Assign::Op::Add, carried(v), {}}; }
Assign setNumber(const QString& column, const Decimal& v) { return {column, Assign::Op::SetNumber, carried(v), {}}; }
Assign setDate(const QString& column, const QDate& d) { return {column, Assign::Op::SetDate, {}, d}; }

QString monthly(const QString& stem, int month) { return stem + QString::number(month); }
bool validMonth(int month) { return month >= 1 && month <= 12; }
