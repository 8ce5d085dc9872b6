#include "jobs/recalc/turn.h"

#include "base/executor.h"
#include "jobs/jobcontext.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

RecalcOptions& recalcOptions() {
    static RecalcOptions o;
    return o;
}

namespace {
// Where a quit of the program ends the turn: at the next statement, or by the statement's cancel.
std::unexpected<Failure> quitting() {
    return failed(QStringLiteral("program kapanıyor; güncelleme yarıda bırakıldı"));
}
} // namespace

RecalcCounts& recalcCounts() {
    static RecalcCounts c;
    return c;
}

Turn::Turn(JobContext& c, QString database, Connection& adapterConnection, Connection& statementConnection, Kept* kept)
    : c(c), database(std::move(database)), adb(adapterConnection), sdb(statementConnection),
      dialect(Dialect::of(statementConnection.db())), kept(kept) {
    query = std::make_unique<ServerQuery>(sdb.db());
    query->setForwardOnly(true);
}

RecalcCounts& Turn::counts() const {
    return kept ? kept->counts : recalcCounts();
}

// Lines were stored without time or database, so they get both from this turn as they are
// replayed. The argument must not be this turn's own Kept, because line would then append to the
// list being walked.
void Turn::replay(Kept& k) {
    for (const QString& text : std::as_const(k.lines))
        line(text);
    RecalcCounts& to = counts();
    to.statements += k.counts.statements;
    to.roundTrips += k.counts.roundTrips;
    to.fallbacks += k.counts.fallbacks;
    to.readSeconds += k.counts.readSeconds;
    // The kept read seconds count twice by intent of the fields: once as reading and once as
    // reading done ahead.
    to.aheadSeconds += k.counts.readSeconds;
    to.sendSeconds += k.counts.sendSeconds;
    if (k.error) showError(*k.error);
    // Emptied so that a second replay of the same object adds nothing.
    k = Kept{};
}

void Turn::line(const QString& text) const {
    if (kept) {
        kept->lines << text;
        return;
    }
    // Rows passed over and values that do not fit: the turn goes on without them.
    c.activityLog().add(timedLine(Activity::Kind::Warning, c.clock.now(), database, text));
}

void Turn::passedOver(const QString& source, long long key) const {
    line(QStringLiteral(" ") + source + QStringLiteral(" ") + QString::number(key) +
         QStringLiteral(": eksik alanlı satır atlandı"));
}

void Turn::showError(const DbError& e) const {
    // A read the quit cancelled ends the turn without a box.
    if (Executor::quitting()) return;
    if (kept) {
        if (!kept->error) kept->error = e;
        return;
    }
    c.prompter.message(e.display(), QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
}

Result<std::unique_ptr<Adapter>> Turn::read(const QString& className, const QString& argument,
                                            const QStringList& columns) {
    if (Executor::quitting()) return quitting();
    return shown([&] {
        QElapsedTimer timer;
        timer.start();
        auto adapter = std::make_unique<Adapter>(className, adb.db(), QStringList{argument});
        adapter->narrow(columns);
        ++counts().roundTrips;
        adapter->fill();
        counts().readSeconds += timer.nsecsElapsed() / 1e9;
        return adapter;
    });
}

// A refusal counts as success as long as the connection still answers the probe.
Result<> Turn::literal(const QString& sql) {
    if (exec(sql)) return {};
    return probe();
}

// False leaves the remedy to the caller; unlike literal, it does not probe the connection.
bool Turn::setStatement(const QString& sql) {
    if (exec(sql)) return true;
    ++counts().fallbacks;
    return false;
}

Result<> Turn::resets(const QStringList& statements) {
    if (!recalcOptions().fold) {
        for (const QString& sql : statements)
            if (Result<> sent = literal(sql); !sent) return sent;
        return {};
    }
    // table -> its statements, in the order the tables first appear
    std::vector<std::pair<QString, QStringList>> byTable;
    for (const QString& sql : statements) {
        const qsizetype set = sql.indexOf(QStringLiteral(" set "));
        const QString table = sql.mid(7, set - 7); // after "UPDATE "
        auto it = std::find_if(byTable.begin(), byTable.end(), [&](const auto& t) { return t.first == table; });
        if (it == byTable.end())
            byTable.push_back({table, {sql}});
        else
            it->second << sql;
    }
    for (const auto& [table, list] : byTable) {
        QStringList assignments;
        for (const QString& sql : list)
            assignments << sql.mid(sql.indexOf(QStringLiteral(" set ")) + 5);
        if (list.size() > 1 && exec(joinedReset(table, assignments))) continue;
        if (list.size() > 1) ++counts().fallbacks;
        for (const QString& sql : list)
            if (Result<> sent = literal(sql); !sent) return sent;
    }
    return {};
}

bool Turn::exec(const QString& sql) {
    if (Executor::quitting()) return false;
    ++counts().statements;
    ++counts().roundTrips;
    // Every result of the statement read, so the connection is free and a later refusal counts.
    return query->execCancellable(sql) && query->drain();
}

// A refused statement is ignored; a statement connection that no longer answers ends the run.
Result<> Turn::probe() {
    if (Executor::quitting()) return quitting();
    ServerQuery q(sdb.db());
    ++counts().roundTrips;
    if (q.exec(QStringLiteral("SELECT 1")) && q.drain()) return {};
    return std::unexpected(Failure::from(toDbError(q.lastError())));
}

Result<> Turn::add(ItemProgram program) {
    if (Executor::quitting()) return quitting();
    for (const Step& step : program.steps) {
        const bool unsent = std::visit([](const auto& s) { return s.unsent; }, step);
        if (!unsent) continue;
        const QString table = std::visit([](const auto& s) { return s.table; }, step);
        line(QStringLiteral(" ") + table + QStringLiteral(" (") + program.label +
             QStringLiteral("): değer 99999999999.99 biçimine sığmıyor, deyim gönderilmedi"));
    }
    queue.push_back(std::move(program));
    if (int(queue.size()) >= recalcOptions().groupItems) return flush();
    return {};
}

Result<> Turn::flush() {
    if (queue.empty()) return {};
    std::vector<ItemProgram> items;
    // The queue is emptied before sending, so a failed group is not sent again by the next flush.
    items.swap(queue);
    return sendGroup(items);
}

Result<> Turn::sendGroup(std::vector<ItemProgram>& items) {
    QElapsedTimer timer;
    timer.start();
    const auto count = qScopeGuard([&] { counts().sendSeconds += timer.nsecsElapsed() / 1e9; });
    if (recalcOptions().fold && sendFolded(items)) return {};
    // A group the quit cut off was rolled back whole; it is not sent again statement by statement.
    if (Executor::quitting()) return quitting();
    if (recalcOptions().fold) ++counts().fallbacks;
    for (const ItemProgram& item : items)
        if (Result<> sent = sendLiteral(item); !sent) return sent;
    return {};
}

// One transaction for the group: the depot rows of its items looked up inside it, then the
// group's folded changes as set statements; false (and nothing changed) when the server refuses
// any part.
bool Turn::sendFolded(std::vector<ItemProgram>& items) {
    Folded folded = fold(items);

    QSqlDatabase db = sdb.db();
    if (!ServerQuery::transaction(db)) return false;
    auto rollback = qScopeGuard([&] { ServerQuery::rollback(db); });

    // Depot rows of the group's items, as this transaction sees them.
    std::map<std::pair<QString, QString>, QSet<long long>> wanted; // table, item column -> items
    for (const FoldedDepot& d : folded.depots)
        wanted[{d.table, d.itemColumn}].insert(d.item);
    std::set<std::tuple<QString, long long, long long>> present; // table, item, depot
    for (const auto& [tableColumn, itemSet] : wanted) {
        QStringList keys;
        for (long long k : itemSet)
            keys << QString::number(k);
        ServerQuery q(db);
        q.setForwardOnly(true);
        ++counts().roundTrips;
        if (!q.execCancellable(depotLookup(tableColumn.first, tableColumn.second, keys))) return false;
        while (q.next())
            if (!q.value(0).isNull() && !q.value(1).isNull())
                present.emplace(tableColumn.first, q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    std::vector<Statement> updates = std::move(folded.updates);
    std::vector<FoldedDepot> inserts;
    for (const FoldedDepot& d : folded.depots) {
        if (present.count({d.table, d.item, d.depot}) > 0)
            updates.push_back(depotUpdate(d));
        else
            inserts.push_back(d);
    }
    const int rows = recalcOptions().rowsPerConstructor;
    QStringList texts = renderSetUpdates(updates, dialect, rows);
    texts << renderSetInserts(inserts, rows);
    // Nothing to send is done: the count of open transactions would read 0 (none was begun), which
    // is no refusal.
    if (texts.isEmpty()) return true;

    const int perTrip = std::max(1, recalcOptions().statementsPerTrip);
    for (qsizetype i = 0; i < texts.size(); i += perTrip) {
        QStringList part = texts.mid(i, perTrip);
        counts().statements += part.size();
        if (i == 0 && !dialect.abortOnError().isEmpty()) part.prepend(dialect.abortOnError());
        ++counts().roundTrips;
        // A later statement of the batch may report its refusal only with its own result.
        if (!query->execCancellable(part.join(QStringLiteral(";\n"))) || !query->drain()) return false;
    }
    // A refusal that ended the transaction without being reported must not pass as a commit.
    ++counts().roundTrips;
    if (!query->execCancellable(dialect.transactionOpen()) || !query->next()) return false;
    const int open = query->value(0).toInt();
    // The count's result is read to its end before the commit: the connection serves one at a time.
    if (!query->drain() || open <= 0) return false;
    ++counts().roundTrips;
    if (!ServerQuery::commit(db)) return false;
    rollback.dismiss();
    return true;
}

Result<> Turn::sendLiteral(const ItemProgram& item) {
    int sent = 0, refused = 0;
    for (const Step& step : item.steps) {
        if (const auto* s = std::get_if<Statement>(&step)) {
            if (s->unsent) continue;
            ++sent;
            if (!exec(render(*s, dialect))) ++refused;
        } else {
            const auto& d = std::get<DepotStep>(step);
            if (d.unsent) continue;
            const Result<bool> exists = depotExists(d);
            if (!exists) return std::unexpected(exists.error());
            ++sent;
            if (!exec(*exists ? renderDepotUpdate(d) : renderDepotInsert(d))) ++refused;
        }
    }
    if (sent > 0 && refused == sent) return probe();
    if (Executor::quitting()) return quitting();
    return {};
}

Result<bool> Turn::depotExists(const DepotStep& d) {
    return shown([&] {
        Adapter rows(QStringLiteral("ksl") + d.table, adb.db(), {depotClause(d)});
        ++counts().roundTrips;
        rows.fill();
        return rows.rows().count() > 0;
    });
}
