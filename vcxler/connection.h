#pragma once

#include "vcxler/dberror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <memory>

// One open ODBC connection; closed and unregistered when released.
class Connection {
public:
    // Opens the ODBC text; throws DbError with the driver's number and message. `secret` is never
    // let into a message (the password, which some drivers echo).
    static std::unique_ptr<Connection> open(const QString& odbcText, const QString& secret = QString());
    ~Connection();

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
    const QString& connectionName() const { return name; }

private:
    explicit Connection(QString name) : name(std::move(name)) {}
    QString name;
};

// The number and message of a QSqlError, with secrets taken out.
DbError toDbError(const QSqlError& e, const QString& secret = QString());
