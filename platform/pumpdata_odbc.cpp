// The pump component over ODBC: the statement goes to `pumpdata` at ip,port and the result comes
// back in the XML form of pumpdata.h.
#include "platform/pumpdata.h"

#include "config/connectiontext.h"
#include "vcxler/connection.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>

namespace {

QString typeName(const QMetaType& t) {
    switch (t.id()) {
    case QMetaType::Bool:
        return QStringLiteral("logical");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("number");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return QStringLiteral("datetime");
    default:
        return QStringLiteral("text");
    }
}

QString valueText(const QVariant& v, const QString& type) {
    if (type == QLatin1String("logical")) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (type == QLatin1String("datetime")) {
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    // Decimals arrive as text (high precision), so no amount passes through a double.
    return v.toString();
}

QByteArray errorXml(int number, const QString& message) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("error"));
    w.writeAttribute(QStringLiteral("number"), QString::number(number));
    w.writeCharacters(message);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray resultXml(QSqlQuery& q) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("resultset"));
    if (!q.isSelect()) {
        w.writeAttribute(QStringLiteral("affected"), QString::number(q.numRowsAffected()));
        w.writeEndElement();
        w.writeEndDocument();
        return out;
    }
    const QSqlRecord rec = q.record();
    QStringList types;
    w.writeStartElement(QStringLiteral("columns"));
    for (int i = 0; i < rec.count(); ++i) {
        types << typeName(rec.field(i).metaType());
        w.writeStartElement(QStringLiteral("column"));
        w.writeAttribute(QStringLiteral("name"), rec.fieldName(i));
        w.writeAttribute(QStringLiteral("type"), types.last());
        w.writeEndElement();
    }
    w.writeEndElement();
    while (q.next()) {
        w.writeStartElement(QStringLiteral("row"));
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            w.writeStartElement(QStringLiteral("v"));
            if (v.isNull())
                w.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
            else
                w.writeCharacters(valueText(v, types[i]));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The statements carry T-SQL's midnight expression; a PostgreSQL automation database (the test
// station) takes the standard cast instead.
QString forServer(const QSqlDatabase& db, const QString& statement) {
    if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL) return statement;
    static const QRegularExpression midnight(
        QStringLiteral("CONVERT\\(DATETIME,'(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})',102\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = statement;
    s.replace(midnight, QStringLiteral("CAST('\\1' AS timestamp)"));
    return s;
}

class OdbcPumpData : public PumpData {
public:
    explicit OdbcPumpData(InstallSettings s) : settings(std::move(s)) {}

    Result petech(const QString& ip, const QString& port, const QString& statement) override {
        const QString server = port.isEmpty() ? ip : ip + QLatin1Char(',') + port;
        Result r;
        if (!connection || server != connectedTo) {
            connection.reset();
            QString error;
            connection = connect(server, &error);
            if (!connection) {
                r.error = error;
                return r;
            }
            connectedTo = server;
        }
        QSqlQuery q(connection->db());
        q.setForwardOnly(true);
        if (q.exec(forServer(connection->db(), statement))) {
            r.called = true;
            r.xml = resultXml(q);
            return r;
        }
        const DbError e = toDbError(q.lastError(), settings.pumpPassword);
        q = QSqlQuery();
        // A refused statement is an answer; a connection that no longer answers is a failed
        // call, whatever became of the statement.
        if (!answers(connection->db())) {
            connection.reset();
            r.error = e.display();
            return r;
        }
        r.called = true;
        r.xml = errorXml(e.number, e.message);
        return r;
    }

private:
    static bool answers(const QSqlDatabase& db) {
        QSqlQuery probe(db);
        return probe.exec(QStringLiteral("SELECT 1")) && probe.next();
    }

    std::unique_ptr<Connection> connect(const QString& server, QString* error) const {
        const Credentials c{server, settings.pumpUser, settings.pumpPassword};
        try {
            return Connection::open(odbcForDriver(c, QStringLiteral("pumpdata"), settings), settings.pumpPassword);
        } catch (const DbError& e) {
            *error = e.display();
            return nullptr;
        }
    }

    InstallSettings settings;
    std::unique_ptr<Connection> connection;
    QString connectedTo;
};

} // namespace

std::unique_ptr<PumpData> createPumpData(const InstallSettings& settings, QString* error) {
    QString why;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        why = QStringLiteral("Qt ODBC sürücüsü yok.");
    else if (!settings.pumpError.isEmpty())
        why = settings.pumpError;
    if (!why.isEmpty()) {
        if (error) *error = why;
        return nullptr;
    }
    return std::make_unique<OdbcPumpData>(settings);
}
