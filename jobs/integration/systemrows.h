#pragma once

#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <utility>

class Adapter;
class LocalSet;
struct IntegrationTables;

// The integration jobs' reads and writes of the system tables. What the data layer throws becomes
// a Failure here that ends the run (Then::EndRun); a record the server refuses is a step that
// failed (Then::GoOn).

// Work on the data layer, its failure ending the run.
template <class F> auto dataStep(F&& work) -> decltype(attempt(std::forward<F>(work))) {
    auto r = attempt(std::forward<F>(work));
    if (!r) r.error().then = Failure::Then::EndRun;
    return r;
}

// The set of a system table on its first row, as held or read again. A table that is not open
// says so by its name.
Result<LocalSet*> heldRows(Adapter* adapter, const char* table);
Result<LocalSet*> rereadRows(Adapter* adapter, const char* table);
// Sends the current record with overwrite; a refusal gives the server's reason, else `whenSilent`.
Result<> sendCurrent(Adapter& adapter, const QString& whenSilent);

// The connection of the system tables.
Result<QSqlDatabase> systemDb(const IntegrationTables& t);
// A forward-only statement with its values bound in order, executed.
Result<ServerQuery> forwardQuery(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// The statement's error, ending the run.
std::unexpected<Failure> statementFailed(const ServerQuery& q);
// Whether a count(*) statement counts more than nothing.
Result<bool> countsAny(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
