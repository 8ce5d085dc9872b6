/*
 * Wraps QSqlQuery and tracks whether its result is still open. A run goes through starting(),
 * which closes the object's earlier result and checks the connection, then opened(), which decides
 * whether a result is left; reading to the end, closing, preparing again or destruction leads to
 * closed(). With checking on, these steps also claim and release the connection in a process-wide
 * registry under a mutex, where owners are told apart by address. Conflicts go to report(), which
 * ends the process unless a reporter is set.
 */
#include "vcxler/serverquery.h"

#include "vcxler/quitcancel.h"

#include <QHash>
#include <QMutex>
#include <atomic>

namespace {

struct Entry {
    const void* owner;
    QString text;
};

struct Registry {
    QMutex lock;
    QHash<QString, Entry> open; // connection name -> its one open result
};

Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<int> checkState{-1}; // -1 not read yet
ServerQuery::Report reporter = nullptr;

QString shortText(const QString& sql) {
    QString s = sql.simplified();
    if (s.size() > 200) s = s.left(200) + QStringLiteral("...");
    return s;
}

void report(const QString& text) {
    if (reporter) {
        reporter(text);
        return;
    }
    qFatal("%s", qPrintable(text));
}

// Reports when another result is open on the connection; registers `owner` when given.
void claim(const QString& connection, const void* owner, const QString& what, bool registering) {
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    auto it = r.open.constFind(connection);
    if (it != r.open.constEnd() && it->owner != owner) {
        // Told once, when the statement started.
        if (registering) return;
        // The text is copied while the lock still protects the entry. The lock is dropped before
        // report(), since a reporter that came back to the registry would block on the same mutex.
        const QString held = it->text;
        guard.unlock();
        report(QStringLiteral("Connection is busy with results for another hstmt: \"%1\" started while \"%2\" "
                              "is open on %3")
                   .arg(shortText(what), shortText(held), connection));
        return;
    }
    if (registering) r.open.insert(connection, {owner, what});
}

// Removes the entry only if it is the caller's, so an owner that never got the connection cannot
// free another's result.
void release(const QString& connection, const void* owner) {
    Registry& r = registry();
    QMutexLocker guard(&r.lock);
    auto it = r.open.find(connection);
    if (it != r.open.end() && it->owner == owner) r.open.erase(it);
}

} // namespace

bool ServerQuery::checking() {
    int s = checkState.load();
    if (s < 0) {
        s = qEnvironmentVariableIntValue("RURADIZ_CHECK_RESULTS") == 1 ? 1 : 0;
        checkState.store(s);
    }
    return s == 1;
}

// Overrides the environment, which is then not read if no check came before. A null reporter
// brings back the fatal report.
void ServerQuery::setChecking(bool on, Report r) {
    reporter = r;
    checkState.store(on ? 1 : 0);
}

bool ServerQuery::manyResults(const QString& sql) {
    const QString s = sql.trimmed();
    if (s.startsWith(QLatin1Char('{')) || s.startsWith(QLatin1String("exec "), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("execute "), Qt::CaseInsensitive))
        return true;
    // A ';' outside quotes with a statement after it.
    bool quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A doubled quote inside a literal flips the flag twice and so leaves it as it was: in
        // 'a'';b' the semicolon still counts as quoted.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (quoted || c != QLatin1Char(';')) continue;
        // Trailing semicolons and spaces do not count: "SELECT 1; ;" is one statement, "SELECT 1;
        // SELECT 2" is two.
        for (qsizetype j = i + 1; j < s.size(); ++j)
            if (!s.at(j).isSpace() && s.at(j) != QLatin1Char(';')) return true;
    }
    return false;
}

ServerQuery::ServerQuery(const QSqlDatabase& db)
    : q(std::make_unique<QSqlQuery>(db)), connection(db.connectionName()) {}

ServerQuery::~ServerQuery() {
    // A moved-from object has no query left and nothing to close.
    if (q) closed(true);
}

ServerQuery::ServerQuery(ServerQuery&& o) noexcept
    : q(std::move(o.q)), connection(std::move(o.connection)), text(std::move(o.text)), failure(std::move(o.failure)),
      open(o.open), many(o.many) {
    // The registry knows owners by address, so an open result must be entered again under the new
    // object; otherwise its later release would find a stranger's entry and leave it there.
    if (open && checking()) {
        release(connection, &o);
        claim(connection, this, text, true);
    }
    o.open = false;
}

ServerQuery& ServerQuery::operator=(ServerQuery&& o) noexcept {
    if (this == &o) return *this;
    // The result held so far is closed as unread before it is replaced, so an unfinished batch is
    // reported here.
    if (q) closed(true);
    q = std::move(o.q);
    connection = std::move(o.connection);
    text = std::move(o.text);
    failure = std::move(o.failure);
    open = o.open;
    many = o.many;
    if (open && checking()) {
        release(connection, &o);
        claim(connection, this, text, true);
    }
    o.open = false;
    return *this;
}

void ServerQuery::setForwardOnly(bool on) {
    q->setForwardOnly(on);
}

void ServerQuery::setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy) {
    q->setNumericalPrecisionPolicy(policy);
}

bool ServerQuery::prepare(const QString& sql) {
    closed(true);
    failure = QSqlError();
    text = sql;
    return q->prepare(sql);
}

void ServerQuery::addBindValue(const QVariant& value) {
    q->addBindValue(value);
}

void ServerQuery::bindValue(int pos, const QVariant& value) {
    q->bindValue(pos, value);
}

// Closes this object's own earlier result first, so that running it again does not conflict with
// itself; a null entry or another owner's is what the claim then sees. It only checks; opened()
// registers once the statement has succeeded.
void ServerQuery::starting() {
    closed(true);
    failure = QSqlError();
    if (checking()) claim(connection, this, text, false);
}

void ServerQuery::opened() {
    many = manyResults(text);
    // A single statement without rows leaves nothing behind.
    open = many || q->isSelect();
    if (open && checking()) claim(connection, this, text, true);
}

// Clearing the flag first makes a second call do nothing. `discarding` tells a result dropped
// early from one read to its end; only a dropped call or batch is reported, as a single SELECT may
// be left half read.
void ServerQuery::closed(bool discarding) {
    if (!open) return;
    open = false;
    if (!checking()) return;
    release(connection, this);
    if (discarding && many)
        report(QStringLiteral("Results left unread: \"%1\" closed before its last result").arg(shortText(text)));
}

bool ServerQuery::exec() {
    starting();
    if (!q->exec()) return false;
    opened();
    return true;
}

bool ServerQuery::exec(const QString& sql) {
    text = sql;
    starting();
    if (!q->exec(sql)) return false;
    opened();
    return true;
}

bool ServerQuery::execCancellable(const QString& sql) {
    if (!prepare(sql)) return false;
    // Preparing comes first because the handle is taken from the prepared query. The object must
    // stay in scope until exec() returns; it is null for another driver, and the statement then
    // runs without a cancel.
    const auto cancel = cancelOnQuit(statementHandleOf(*q));
    return exec();
}

void* ServerQuery::statementHandle() const {
    return statementHandleOf(*q);
}

bool ServerQuery::next() {
    if (q->next()) return true;
    // The end of one result of a batch is not the end of the batch, so that stays open until
    // drain() or close().
    if (!many) closed(false);
    return false;
}

QVariant ServerQuery::value(int i) const {
    return q->value(i);
}

QSqlRecord ServerQuery::record() const {
    return q->record();
}

int ServerQuery::numRowsAffected() const {
    return q->numRowsAffected();
}

QSqlError ServerQuery::lastError() const {
    // The error kept by drain() comes first, because moving on to later results can replace the
    // one the query holds.
    return failure.isValid() ? failure : q->lastError();
}

bool ServerQuery::isSelect() const {
    return q->isSelect();
}

bool ServerQuery::drain() {
    // Rows are read, not skipped: a driver that hands a result over in blocks tells an error met
    // further on only when the block is fetched, and moving to the next result drops it unread.
    // After an error the rest is still read, so the connection is free for the next statement.
    failure = QSqlError();
    do {
        while (q->next()) {
        }
        if (!failure.isValid() && q->lastError().isValid()) failure = q->lastError();
    } while (q->nextResult());
    // Catches an error raised by nextResult() itself, which ends the loop before the check inside
    // it can run again.
    if (!failure.isValid() && q->lastError().isValid()) failure = q->lastError();
    closed(false);
    return !failure.isValid();
}

void ServerQuery::close() {
    // Closing drops what is unread on purpose: not a fault, whatever the text.
    many = false;
    closed(true);
    q->finish();
}

void ServerQuery::free(const QSqlDatabase& db, const QString& what) {
    // No result is registered with a null owner, so whichever is open on the connection conflicts,
    // the caller's own included.
    if (checking()) claim(db.connectionName(), nullptr, what, false);
}

bool ServerQuery::commit(QSqlDatabase db) {
    free(db, QStringLiteral("COMMIT"));
    return db.commit();
}

bool ServerQuery::rollback(QSqlDatabase db) {
    free(db, QStringLiteral("ROLLBACK"));
    return db.rollback();
}

bool ServerQuery::transaction(QSqlDatabase db) {
    free(db, QStringLiteral("BEGIN TRANSACTION"));
    return db.transaction();
}

ServerQuery::Open::Open(const QSqlDatabase& db, const QString& text) : connection(db.connectionName()) {
    if (!checking()) return;
    // The first call reports a conflict, the second registers. If another result holds the
    // connection, the second changes nothing and the later release finds a different owner and
    // leaves that entry alone.
    claim(connection, this, text, false);
    claim(connection, this, text, true);
    registered = true;
}

ServerQuery::Open::~Open() {
    if (registered) release(connection, this);
}
