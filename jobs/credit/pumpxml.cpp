/*
 * Reads the pump's XML answer in one forward pass and fills a column store that ends up inside a
 * LocalSet. readSet checks the root, takes the columns element first, since it settles the field
 * kinds and the slot of each column, then hands each row to readRow, which appends value by value.
 * The reading helpers share one QXmlStreamReader, so on success each must leave it at the end of
 * the element it was given. Failures travel back as Result, and pumpXmlToLocalSet puts the
 * reader's own error in place of theirs when there is one.
 */
#include "jobs/credit/pumpxml.h"

#include "vcxler/columnstore.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace {

// The names match exactly, case included; an unknown one makes readColumns refuse the answer.
std::optional<LocalSet::Kind> kindOf(QStringView type) {
    if (type == u"number") return LocalSet::Kind::Number;
    if (type == u"text") return LocalSet::Kind::Text;
    if (type == u"logical") return LocalSet::Kind::Logical;
    if (type == u"datetime") return LocalSet::Kind::DateTime;
    return std::nullopt;
}

std::unexpected<Failure> unexpectedElement(const QXmlStreamReader& r) {
    return failed(QStringLiteral("beklenmeyen öğe: ") + r.name().toString());
}

// A value that does not convert breaks out of the switch to the common failure at the end, with
// nothing appended; success appends exactly one entry.
Result<> append(StoreColumn& column, const QString& text, const LocalSet::Field& f) {
    switch (f.kind) {
    case LocalSet::Kind::Number:
        // Only the form with a point: the column store's reader also takes a comma.
        if (auto d = Decimal::parse(text)) {
            column.appendDecimal(*d);
            return {};
        }
        break;
    case LocalSet::Kind::Logical:
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            column.appendLogical(true);
            return {};
        }
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            column.appendLogical(false);
            return {};
        }
        break;
    case LocalSet::Kind::DateTime: {
        const QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (t.isValid()) {
            column.appendDateTime(t);
            return {};
        }
        break;
    }
    // Empty text is kept as empty text; a null comes only from the null attribute in readRow.
    case LocalSet::Kind::Text:
        column.appendText(text);
        return {};
    }
    return failed(QStringLiteral("'%1' alanında geçersiz değer: %2").arg(f.name, text.left(40)));
}

Result<std::vector<LocalSet::Field>> readColumns(QXmlStreamReader& r) {
    std::vector<LocalSet::Field> fields;
    while (r.readNextStartElement()) {
        if (r.name() != u"column") return unexpectedElement(r);
        const QString name = r.attributes().value(QStringLiteral("name")).toString();
        const auto kind = kindOf(r.attributes().value(QStringLiteral("type")));
        if (name.isEmpty() || !kind) return failed(QStringLiteral("sütun adı ya da türü geçersiz: ") + name);
        fields.push_back({name, *kind});
        // readNextStartElement stops at an end tag, so without this the end of the first column
        // would finish the loop.
        r.skipCurrentElement();
    }
    return fields;
}

// slot[i]: where the answer's column i is kept, -1 when it is read past. A reader's own error is
// left for the caller to find in `r`.
Result<> readRow(QXmlStreamReader& r, const std::vector<LocalSet::Field>& fields, const std::vector<int>& slot,
                 std::vector<StoreColumn>& columns) {
    size_t n = 0;
    while (r.readNextStartElement()) {
        if (r.name() != u"v") return unexpectedElement(r);
        if (n >= fields.size()) return failed(QStringLiteral("satırda sütundan fazla değer var"));
        const QStringView isNull = r.attributes().value(QStringLiteral("null"));
        const bool null = isNull == u"1" || isNull == u"true";
        if (slot[n] < 0) {
            // A column read past is counted but not converted, so a value of the wrong type in it
            // fails nothing.
            r.skipCurrentElement();
            if (r.hasError()) return {};
            ++n;
            continue;
        }
        // The text is read even for a null, to bring the reader to the end of v.
        const QString text = r.readElementText();
        if (r.hasError()) return {};
        StoreColumn& column = columns[size_t(slot[n])];
        if (null)
            column.appendNull();
        else if (const Result<> appended = append(column, text, fields[n]); !appended)
            return appended;
        ++n;
    }
    // A reader error also ends the loop, and calling that a short row would hide the real cause.
    if (!r.hasError() && n != fields.size()) return failed(QStringLiteral("satırda sütundan az değer var"));
    return {};
}

Result<std::unique_ptr<LocalSet>> readSet(QXmlStreamReader& r, const QString& name, const QStringList& keep) {
    if (!r.readNextStartElement()) return failed(QStringLiteral("boş ya da bozuk yanıt"));
    if (r.name() == u"error") {
        // Attributes belong to the start tag, so the number is taken before readElementText moves
        // on.
        const QString number = r.attributes().value(QStringLiteral("number")).toString();
        return failed(QStringLiteral("Error No (%1) : %2").arg(number, r.readElementText()));
    }
    if (r.name() != u"resultset") return unexpectedElement(r);
    std::vector<LocalSet::Field> fields, kept;
    std::vector<int> slot;
    std::vector<StoreColumn> columns;
    bool columnsSeen = false;
    size_t rows = 0;
    while (r.readNextStartElement()) {
        // A second columns element, or a row ahead of the first, falls to the else branch and is
        // refused.
        if (r.name() == u"columns" && !columnsSeen) {
            Result<std::vector<LocalSet::Field>> read = readColumns(r);
            if (!read) return std::unexpected(read.error());
            fields = std::move(*read);
            for (const LocalSet::Field& f : fields) {
                const bool wanted = keep.isEmpty() || keep.contains(f.name, Qt::CaseInsensitive);
                // With columns ID, Tutar, VMID and keep holding Tutar and VMID, slot becomes -1,
                // 0, 1.
                slot.push_back(wanted ? int(kept.size()) : -1);
                if (!wanted) continue;
                kept.push_back(f);
                columns.emplace_back(f.kind, 4);
            }
            columnsSeen = true;
        } else if (r.name() == u"row" && columnsSeen) {
            // A failed row can leave the columns at unequal lengths; returning here drops them
            // all.
            if (const Result<> row = readRow(r, fields, slot, columns); !row) return std::unexpected(row.error());
            ++rows;
        } else {
            return unexpectedElement(r);
        }
    }
    // Anything after the root, or a root that never closed, is a broken answer.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError()) return failed(r.errorString());
    auto store = std::make_shared<ColumnStore>(std::move(columns));
    // With no column kept there is nothing to count entries in, so the store is told the row
    // count.
    if (kept.empty()) store->setRowsWithoutColumns(rows);
    store->finish();
    auto set = std::make_unique<LocalSet>(name);
    set->reset(std::move(kept), std::move(store));
    return set;
}

} // namespace

Result<std::unique_ptr<LocalSet>> pumpXmlToLocalSet(QIODevice& xml, const QString& name, const QStringList& keep) {
    QXmlStreamReader r(&xml);
    Result<std::unique_ptr<LocalSet>> set = readSet(r, name, keep);
    if (set) return set;
    // The reader's own error, where it has one, says more than what it stopped at.
    QString error = r.hasError() ? r.errorString() : set.error().text;
    if (error.isEmpty()) error = r.errorString();
    return failed(QStringLiteral("Pompa yanıtı okunamadı: ") + error);
}

Result<std::unique_ptr<LocalSet>> pumpXmlToLocalSet(const QByteArray& xml, const QString& name,
                                                    const QStringList& keep) {
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return pumpXmlToLocalSet(buffer, name, keep);
}
