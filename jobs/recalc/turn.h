#pragma once

#include "jobs/recalc/statement.h"
#include "vcxler/dialect.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Adapter;
class Connection;
class JobContext;

// How the statements of a turn travel. The balances are those of the statements one by one in
// every mode; folding only changes how many round trips they take.
struct RecalcOptions {
    // A group of items' statements folded into one change per table row and sent as one update
    // from a table value constructor per table, in a transaction; a group the server refuses is
    // sent again statement by statement.
    bool fold = true;
    int groupItems = 1000; // fewer round trips; a refused group costs more literal statements
    int statementsPerTrip = 200;
    // Rows of one table value constructor (SQL Server takes at most 1,000).
    int rowsPerConstructor = 1000;
    // The oil, goods and account sources read on a second connection while the earlier phases run.
    bool readAhead = true;
};
RecalcOptions& recalcOptions();

// Counted over the life of the process, for the benchmark.
struct RecalcCounts {
    long long statements = 0; // statements sent
    long long roundTrips = 0; // requests to the server, reads included
    long long fallbacks = 0;  // groups sent again statement by statement
    double readSeconds = 0;   // filling sets
    double aheadSeconds = 0;  // of which on the reading-ahead thread
    double waitSeconds = 0;   // the turn waiting for reads done ahead
    double sendSeconds = 0;   // sending statements
};
RecalcCounts& recalcCounts();

class Ahead;

// What a turn reading ahead on another thread would have said, kept for the turn that uses the
// reads, so that its lines and its box come on that turn's thread and in the order of its own reads.
struct Kept {
    QStringList lines;            // after "[date] [time] " + database
    std::optional<DbError> error; // the box of the failed read
    RecalcCounts counts;
};

// One company's turn: its two connections, its lines, its reads and its statements.
class Turn {
public:
    // With `kept`, the turn's lines, boxes and counts go there instead.
    Turn(JobContext& c, QString database, Connection& adapterConnection, Connection& statementConnection,
         Kept* kept = nullptr);

    JobContext& c;
    const QString database;
    Connection& adb;
    Connection& sdb;
    const Dialect dialect;
    // The reads of later phases done ahead on another thread, when there is one.
    Ahead* ahead = nullptr;

    RecalcCounts& counts() const;
    // Gives out what a turn reading ahead kept: its lines, its counts and its box.
    void replay(Kept& kept);

    // "[dd/mm/yyyy] [hh:mm:ss] " + database + text
    void line(const QString& text) const;
    // A source row the run passes over.
    void passedOver(const QString& source, long long key) const;

    // A per-item set filled now. A failed read is shown as the message box and then ends the turn.
    Result<std::unique_ptr<Adapter>> read(const QString& className, const QString& argument,
                                          const QStringList& columns = {});
    // Work on the data layer whose failure is shown as the message box before it ends the turn.
    template <class F> auto shown(F&& work) -> Result<decltype(work())> {
        return attemptSeen(work, [this](const DbError& e) { showError(e); });
    }
    void showError(const DbError& e) const;

    // One statement by itself, committed alone; a refusal is ignored. Fails when the statement
    // connection no longer answers.
    Result<> literal(const QString& sql);
    // A set statement standing for several literal ones, committed alone; false when the server
    // refused it (nothing changed), and the caller sends the literal ones.
    bool setStatement(const QString& sql);
    // A phase's reset statements ("UPDATE t set a=0,..." without a condition). Folded, those of one
    // table travel as one statement, sent again one by one when the server refuses it.
    Result<> resets(const QStringList& statements);

    // An item's steps, sent with the next group (lines for statements not sent written now).
    Result<> add(ItemProgram program);
    // Sends what is queued.
    Result<> flush();

private:
    Result<> sendGroup(std::vector<ItemProgram>& items);
    // False (and nothing changed) when the server refused any part of the group.
    bool sendFolded(std::vector<ItemProgram>& items);
    Result<> sendLiteral(const ItemProgram& item);
    Result<bool> depotExists(const DepotStep& d);
    // False when the server refused the statement.
    bool exec(const QString& sql);
    Result<> probe();

    Kept* const kept;
    std::vector<ItemProgram> queue;
    std::unique_ptr<ServerQuery> query;
};
