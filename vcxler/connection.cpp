/*
 * Opens uniquely named QODBC connections, each owned by a Connection that closes and unregisters
 * it when destroyed, and turns driver errors into DbError after masking their text.
 */
#include "vcxler/connection.h"

#include <QAtomicInt>
#include <QRegularExpression>

static QString scrub(QString text, const QString& secret) {
    if (!secret.isEmpty()) text.replace(secret, QStringLiteral("***"));
    // Drivers sometimes quote the connection text back.
    static const QRegularExpression pwd(QStringLiteral("(PWD|Password)\\s*=\\s*(\\{[^}]*\\}|\"[^\"]*\"|[^;]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The braced form is tried before the plain one, so PWD={a;b} is replaced whole instead of
    // being cut at the semicolon.
    text.replace(pwd, QStringLiteral("\\1=***"));
    return text;
}

DbError toDbError(const QSqlError& e, const QString& secret) {
    bool ok = false;
    int number = e.nativeErrorCode().toInt(&ok);
    // Without a numeric native code, -1 stands for a connection error and 0 for the rest.
    if (!ok) number = e.type() == QSqlError::ConnectionError ? -1 : 0;
    QString msg = e.databaseText().trimmed();
    if (msg.isEmpty()) msg = e.driverText().trimmed();
    return DbError(number, scrub(msg, secret));
}

std::unique_ptr<Connection> Connection::open(const QString& odbcText, const QString& secret) {
    static QAtomicInt counter;
    const QString name = QStringLiteral("ruradiz-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(odbcText);
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!db.open()) {
            DbError err = toDbError(db.lastError(), secret);
            // The error is already copied; the handle must let go before removeDatabase, which
            // warns while one is in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw err;
        }
    }
    return std::unique_ptr<Connection>(new Connection(name));
}

Connection::~Connection() {
    {
        // Passing false avoids reopening a closed connection; the inner scope ends the handle
        // before removal.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
