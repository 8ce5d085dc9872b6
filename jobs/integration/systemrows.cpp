#include "jobs/integration/systemrows.h"

#include "jobs/integration/integrationtables.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/serverquery.h"

#include <QSqlError>

namespace {
// The returned pointer refers to the adapter's own set, so it must not outlive the adapter. Even
// without a reread the set is moved to its first row, and a position held earlier by another user
// of that set is lost.
Result<LocalSet*> firstRowOf(Adapter* adapter, const char* table, bool reread) {
    if (!adapter)
        return failed(QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."), Failure::Then::EndRun);
    return dataStep([&] {
        if (reread) adapter->reread();
        LocalSet& set = adapter->rows();
        set.first();
        return &set;
    });
}
} // namespace

Result<LocalSet*> heldRows(Adapter* adapter, const char* table) {
    return firstRowOf(adapter, table, false);
}

Result<LocalSet*> rereadRows(Adapter* adapter, const char* table) {
    return firstRowOf(adapter, table, true);
}

// Two failures stay apart here: a throw from the data layer ends the run, while a false answer
// becomes a plain failure for this record.
Result<> sendCurrent(Adapter& adapter, const QString& whenSilent) {
    const Result<bool> sent = dataStep([&] { return bool(adapter.send(Adapter::Scope::Current, true)); });
    if (!sent) return std::unexpected(sent.error());
    if (*sent) return {};
    return failed(adapter.sendError().isEmpty() ? whenSilent : adapter.sendError());
}

Result<QSqlDatabase> systemDb(const IntegrationTables& t) {
    if (!t.aconn) return failed(QStringLiteral("Sistem veritabanı bağlantısı açık değil."), Failure::Then::EndRun);
    return t.aconn->db();
}

Result<ServerQuery> forwardQuery(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    ServerQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return statementFailed(q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) return statementFailed(q);
    return q;
}

std::unexpected<Failure> statementFailed(const ServerQuery& q) {
    return std::unexpected(Failure::from(toDbError(q.lastError()), Failure::Then::EndRun));
}

Result<bool> countsAny(QSqlDatabase db, const QString& sql, const QVariantList& values) {
    Result<ServerQuery> q = forwardQuery(db, sql, values);
    if (!q) return std::unexpected(q.error());
    return q->next() && q->value(0).toLongLong() > 0;
}
