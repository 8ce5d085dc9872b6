#include "jobs/credit/pumpxml.h"

#include "vcxler/columnstore.h"

#include <QXmlStreamReader>

namespace {

struct Failure {
    QString text;
};

std::optional<LocalSet::Kind> kindOf(QStringView type) {
    if (type == u"number") return LocalSet::Kind::Number;
    if (type == u"text") return LocalSet::Kind::Text;
    if (type == u"logical") return LocalSet::Kind::Logical;
    if (type == u"datetime") return LocalSet::Kind::DateTime;
    return std::nullopt;
}

void append(StoreColumn& column, const QString& text, const LocalSet::Field& f) {
    switch (f.kind) {
    case LocalSet::Kind::Number:
        // Only the form with a point: the column store's reader also takes a comma.
        if (auto d = Decimal::parse(text)) return column.appendDecimal(*d);
        break;
    case LocalSet::Kind::Logical:
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return column.appendLogical(true);
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return column.appendLogical(false);
        break;
    case LocalSet::Kind::DateTime: {
        const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (t.isValid()) return column.appendDateTime(t);
        break;
    }
    case LocalSet::Kind::Text:
        return column.appendText(text);
    }
    throw Failure{QStringLiteral("'%1' alanında geçersiz değer: %2").arg(f.name, text.left(40))};
}

std::vector<LocalSet::Field> readColumns(QXmlStreamReader& r) {
    std::vector<LocalSet::Field> fields;
    while (r.readNextStartElement()) {
        if (r.name() != u"column") throw Failure{QStringLiteral("beklenmeyen öğe: ") + r.name().toString()};
        const QString name = r.attributes().value(QStringLiteral("name")).toString();
        const auto kind = kindOf(r.attributes().value(QStringLiteral("type")));
        if (name.isEmpty() || !kind) throw Failure{QStringLiteral("sütun adı ya da türü geçersiz: ") + name};
        fields.push_back({name, *kind});
        r.skipCurrentElement();
    }
    return fields;
}

void readRow(QXmlStreamReader& r, const std::vector<LocalSet::Field>& fields, std::vector<StoreColumn>& columns) {
    size_t n = 0;
    while (r.readNextStartElement()) {
        if (r.name() != u"v") throw Failure{QStringLiteral("beklenmeyen öğe: ") + r.name().toString()};
        if (n >= fields.size()) throw Failure{QStringLiteral("satırda sütundan fazla değer var")};
        const QStringView isNull = r.attributes().value(QStringLiteral("null"));
        const bool null = isNull == u"1" || isNull == u"true";
        const QString text = r.readElementText();
        if (r.hasError()) return;
        if (null)
            columns[n].appendNull();
        else
            append(columns[n], text, fields[n]);
        ++n;
    }
    if (!r.hasError() && n != fields.size()) throw Failure{QStringLiteral("satırda sütundan az değer var")};
}

} // namespace

PumpTable pumpXmlToLocalSet(const QByteArray& xml, const QString& name) {
    QXmlStreamReader r(xml);
    PumpTable out;
    try {
        if (!r.readNextStartElement()) throw Failure{QStringLiteral("boş ya da bozuk yanıt")};
        if (r.name() == u"error") {
            const QString number = r.attributes().value(QStringLiteral("number")).toString();
            throw Failure{QStringLiteral("Error No (%1) : %2").arg(number, r.readElementText())};
        }
        if (r.name() != u"resultset") throw Failure{QStringLiteral("beklenmeyen öğe: ") + r.name().toString()};
        std::vector<LocalSet::Field> fields;
        std::vector<StoreColumn> columns;
        bool columnsSeen = false;
        while (r.readNextStartElement()) {
            if (r.name() == u"columns" && !columnsSeen) {
                fields = readColumns(r);
                for (const LocalSet::Field& f : fields)
                    columns.emplace_back(f.kind, 4);
                columnsSeen = true;
            } else if (r.name() == u"row" && columnsSeen) {
                readRow(r, fields, columns);
            } else {
                throw Failure{QStringLiteral("beklenmeyen öğe: ") + r.name().toString()};
            }
        }
        // Anything after the root, or a root that never closed, is a broken answer.
        while (!r.atEnd() && !r.hasError())
            r.readNext();
        if (r.hasError()) throw Failure{r.errorString()};
        auto store = std::make_shared<ColumnStore>(std::move(columns));
        store->finish();
        out.set = std::make_unique<LocalSet>(name);
        out.set->reset(std::move(fields), std::move(store));
    } catch (const Failure& f) {
        out.error = r.hasError() ? r.errorString() : f.text;
    }
    if (!out.set && out.error.isEmpty()) out.error = r.errorString();
    if (!out.error.isEmpty()) out.error = QStringLiteral("Pompa yanıtı okunamadı: ") + out.error;
    return out;
}
