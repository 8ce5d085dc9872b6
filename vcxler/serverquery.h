#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>

// A statement on one connection, served as the product's driver serves it: one result open at a
// time per connection (a second statement while one is pending fails with "Connection is busy with
// results for another hstmt"), and a call or batch answers with results that must all be read
// (closing early can cancel the work still reporting, a backup among it, and hides a later error).
//
// With RURADIZ_CHECK_RESULTS=1 in the environment every statement, commit and rollback first checks
// that no other result is open on its connection, and a call or batch closed before its results
// were read to the end is reported; a report ends the process (tests run with the check on).
class ServerQuery {
public:
    explicit ServerQuery(const QSqlDatabase& db);
    ~ServerQuery();
    ServerQuery(ServerQuery&&) noexcept;
    ServerQuery& operator=(ServerQuery&&) noexcept;
    ServerQuery(const ServerQuery&) = delete;
    ServerQuery& operator=(const ServerQuery&) = delete;

    void setForwardOnly(bool on);
    void setNumericalPrecisionPolicy(QSql::NumericalPrecisionPolicy policy);
    bool prepare(const QString& sql);
    void addBindValue(const QVariant& value);
    void bindValue(int pos, const QVariant& value);
    bool exec();
    bool exec(const QString& sql);
    // Prepared and run, cancelled by a quit of the program that comes while it runs (a statement
    // that may wait behind a lock); the caller looks at the quit before it starts one.
    bool execCancellable(const QString& sql);
    // The driver's handle of the prepared statement, for a cancel of its own; null for another driver.
    void* statementHandle() const;

    // The rows of the current result; the result of a single statement closes at its end.
    bool next();
    QVariant value(int i) const;
    QSqlRecord record() const;
    int numRowsAffected() const;
    QSqlError lastError() const;
    bool isSelect() const;

    // Reads the rest of the current result and every further result to its end; false
    // (lastError() telling the first) when a row or a result is an error.
    bool drain();
    // Drops what is unread (a statement prepared once stays prepared).
    void close();

    // A text whose answer may hold more than one result: a call, or statements joined by ';'.
    static bool manyResults(const QString& sql);
    // Checked like a statement: a commit, a rollback or a new transaction on the connection.
    static void free(const QSqlDatabase& db, const QString& what);
    static bool commit(QSqlDatabase db);
    static bool rollback(QSqlDatabase db);
    static bool transaction(QSqlDatabase db);

    // Whether the check is on (RURADIZ_CHECK_RESULTS=1), and what a report does: tests of the
    // check itself record reports instead of ending the process.
    static bool checking();
    using Report = void (*)(const QString& text);
    static void setChecking(bool on, Report report = nullptr);

    // A result opened outside Qt on the connection (the bound read), open for the guard's life.
    class Open {
    public:
        Open(const QSqlDatabase& db, const QString& text);
        ~Open();
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;

    private:
        QString connection;
        bool registered = false;
    };

private:
    void starting();
    void opened();
    void closed(bool discarding);

    std::unique_ptr<QSqlQuery> q;
    QString connection;
    QString text;
    QSqlError failure; // the first error drain() met
    bool open = false;
    bool many = false;
};
