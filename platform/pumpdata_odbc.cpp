// The pump component over ODBC: the statement goes to `pumpdata` at ip,port and the result comes
// back in the XML form of pumpdata.h.
#include "platform/pumpdata.h"

#include "config/connectiontext.h"
#include "vcxler/connection.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstring>

namespace {

// Chooses the type attribute of a column, which valueText() later uses to format its values. Types
// not listed here, strings among them, count as text.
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

// Formats a value that is not null; more() marks nulls itself.
QString valueText(const QVariant& v, const QString& type) {
    if (type == QLatin1String("logical")) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (type == QLatin1String("datetime")) {
        // A plain date gets midnight as its time: 2024-03-05 becomes 2024-03-05T00:00:00.000.
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
    // Decimals arrive as text (high precision), so no amount passes through a double.
    return v.toString();
}

// The writer escapes the message, so a server text with < or & still gives well-formed XML.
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

// Appends what the writer writes to `out`.
class Sink : public QIODevice {
public:
    explicit Sink(QByteArray& out) : out(out) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Takes the whole block in one go, so the bytes are in the target array when the call returns.
    qint64 writeData(const char* data, qint64 size) override {
        out.append(data, size);
        return size;
    }

private:
    QByteArray& out;
};

// The answer of an executed statement in the XML form, made a few rows at a time as it is read.
// A fetch that fails midway leaves the root open, so the reader sees a broken answer rather than
// a short one.
class AnswerDevice : public QIODevice {
public:
    explicit AnswerDevice(ServerQuery& q) : q(q), sink(pending), w(&sink) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        w.writeStartDocument();
        w.writeStartElement(QStringLiteral("resultset"));
        if (!q.isSelect()) {
            w.writeAttribute(QStringLiteral("affected"), QString::number(q.numRowsAffected()));
            finishAnswer();
            return;
        }
        const QSqlRecord rec = q.record();
        w.writeStartElement(QStringLiteral("columns"));
        for (int i = 0; i < rec.count(); ++i) {
            types << typeName(rec.field(i).metaType());
            w.writeStartElement(QStringLiteral("column"));
            w.writeAttribute(QStringLiteral("name"), rec.fieldName(i));
            w.writeAttribute(QStringLiteral("type"), types.last());
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended && taken == pending.size(); }
    qint64 bytesAvailable() const override { return pending.size() - taken; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* data, qint64 max) override {
        // What was read goes first, so the buffer holds no more than a read and a few rows.
        pending.remove(0, taken);
        taken = 0;
        // Fetches until the request can be filled or the rows run out. With max 100 and 30 bytes
        // pending, more() runs until at least 100 are there; the surplus waits for the next call.
        while (!ended && pending.size() < max)
            more();
        const qint64 n = std::min<qint64>(max, pending.size());
        memcpy(data, pending.constData(), size_t(n));
        // The bytes are only marked here and removed by the next call; until then atEnd() and
        // bytesAvailable() leave them out of the count.
        taken = n;
        return n;
    }

private:
    // The end tags of the root: the last thing an answer writes.
    void finishAnswer() {
        w.writeEndElement();
        w.writeEndDocument();
        ended = true;
    }
    void more() {
        // Rows come in batches of up to 64, so pending can exceed the request by about one batch.
        for (int k = 0; k < 64; ++k) {
            if (!q.next()) {
                // next() returns false both at the end and on an error, and only lastError() tells
                // them apart. ended is set in either case, or readData() would loop forever.
                if (q.lastError().type() == QSqlError::NoError) finishAnswer();
                ended = true;
                return;
            }
            w.writeStartElement(QStringLiteral("row"));
            for (int i = 0; i < types.size(); ++i) {
                const QVariant v = q.value(i);
                w.writeStartElement(QStringLiteral("v"));
                // The attribute keeps a null apart from an empty text, which gives an empty
                // element.
                if (v.isNull())
                    w.writeAttribute(QStringLiteral("null"), QStringLiteral("1"));
                else
                    w.writeCharacters(valueText(v, types[i]));
                w.writeEndElement();
            }
            w.writeEndElement();
        }
    }

    ServerQuery& q;
    // The order of these members matters: sink refers to pending and w writes to sink, so each
    // must be built after the one it uses.
    QByteArray pending;
    qint64 taken = 0;
    Sink sink;
    QXmlStreamWriter w;
    QStringList types;
    bool ended = false;
};

// The statements carry T-SQL's midnight expression; a PostgreSQL automation database (the test
// station) takes the standard cast instead.
QString forServer(const QSqlDatabase& db, const QString& statement) {
    // Other servers, or a connection without a driver, get the statement unchanged.
    if (!db.driver() || db.driver()->dbmsType() != QSqlDriver::PostgreSQL) return statement;
    static const QRegularExpression midnight(
        QStringLiteral("CONVERT\\(DATETIME,'(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})',102\\)"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = statement;
    // For example, CONVERT(DATETIME,'2024-03-05 00:00:00',102) becomes CAST('2024-03-05 00:00:00'
    // AS timestamp).
    s.replace(midnight, QStringLiteral("CAST('\\1' AS timestamp)"));
    return s;
}

class OdbcPumpData : public PumpData {
public:
    explicit OdbcPumpData(InstallSettings s) : settings(std::move(s)) {}

    Result<QByteArray> petech(const QString& ip, const QString& port, const QString& statement) override {
        QByteArray xml;
        const Result<> r = petechStreamed(ip, port, statement, [&](QIODevice& answer) { xml = answer.readAll(); });
        if (!r) return std::unexpected(r.error());
        return xml;
    }

    Result<> petechStreamed(const QString& ip, const QString& port, const QString& statement,
                            const Reader& read) override {
        const QString server = port.isEmpty() ? ip : ip + QLatin1Char(',') + port;
        if (!connection || server != connectedTo) {
            connection.reset();
            Result<std::unique_ptr<Connection>> opened = connect(server);
            if (!opened) return std::unexpected(opened.error());
            connection = std::move(*opened);
            connectedTo = server;
        }
        ServerQuery q(connection->db());
        q.setForwardOnly(true);
        if (q.exec(forServer(connection->db(), statement))) {
            AnswerDevice answer(q);
            read(answer);
            // The answer holds the first result; the others are read through so the connection is
            // free, and the reader has had its answer already.
            q.drain();
            return {};
        }
        const DbError e = toDbError(q.lastError(), settings.pumpPassword);
        q = ServerQuery(connection->db());
        // A refused statement is an answer; a connection that no longer answers is a failed
        // call, whatever became of the statement.
        if (!answers(connection->db())) {
            connection.reset();
            return failed(e.display());
        }
        QByteArray xml = errorXml(e.number, e.message);
        QBuffer answer(&xml);
        answer.open(QIODevice::ReadOnly);
        read(answer);
        return {};
    }

private:
    static bool answers(const QSqlDatabase& db) {
        ServerQuery probe(db);
        return probe.exec(QStringLiteral("SELECT 1")) && probe.drain();
    }

    Result<std::unique_ptr<Connection>> connect(const QString& server) const {
        const Credentials c{server, settings.pumpUser, settings.pumpPassword};
        return shownAttempt([&] {
            return Connection::open(odbcForDriver(c, QStringLiteral("pumpdata"), settings), settings.pumpPassword);
        });
    }

    InstallSettings settings;
    std::unique_ptr<Connection> connection;
    QString connectedTo;
};

} // namespace

Result<> PumpData::petechStreamed(const QString& ip, const QString& port, const QString& statement,
                                  const Reader& read) {
    Result<QByteArray> r = petech(ip, port, statement);
    if (!r) return std::unexpected(r.error());
    QBuffer answer(&*r);
    answer.open(QIODevice::ReadOnly);
    read(answer);
    return {};
}

Result<std::unique_ptr<PumpData>> createPumpData(const InstallSettings& settings) {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        return failed(QStringLiteral("Qt ODBC sürücüsü yok."));
    if (!settings.pumpError.isEmpty()) return failed(settings.pumpError);
    return std::make_unique<OdbcPumpData>(settings);
}
