#pragma once

#include "vcxler/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

// An in-memory record set: fields, records with current and old values, a current record.
// Deleted records are invisible to walks, counts and queries.
class LocalSet {
public:
    enum class Kind { Text, Number, Logical, DateTime };
    enum class State { Unchanged, Changed, Appended, Deleted };

    struct Field {
        QString name;
        Kind kind = Kind::Text;
    };
    struct Record {
        QVariantList current; // null QVariant for a null value
        QVariantList old;
        State state = State::Unchanged;
    };

    explicit LocalSet(QString name, std::vector<Field> fields = {});

    const QString& name() const { return setName; }
    const std::vector<Field>& fields() const { return fieldList; }
    // Without regard to case; -1 when there is no such field.
    int fieldIndex(const QString& field) const;
    bool hasField(const QString& field) const { return fieldIndex(field) >= 0; }

    // Walks over the records that are not deleted.
    int count() const;
    void first();
    void next();
    void last();
    bool eof() const { return cur < 0; }
    bool hasCurrent() const { return cur >= 0; }

    // Values of the current record; blank values (empty text, 0, false, null date) when there is
    // none. Numbers are Decimal, logical values bool, dates QDateTime. Throws DbError for an unknown field.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;        // trimmed
    Decimal number(const QString& field) const;      // 0 for null
    long long integer(const QString& field) const;   // whole part
    bool logical(const QString& field) const;        // false for null
    QDateTime dateTime(const QString& field) const;  // null for null
    bool isNull(const QString& field) const;

    // Changes the current record, which becomes changed (an appended record stays appended).
    void setValue(const QString& field, const QVariant& v);
    // A record of blank values, current, state appended.
    void append();
    // Marks the current record deleted and moves to the next one.
    void remove();

    // Every record, deleted ones included, for the adapter and the queries.
    std::vector<Record>& records() { return rows; }
    const std::vector<Record>& records() const { return rows; }
    int currentIndex() const { return cur; }
    void setCurrentIndex(int index) { cur = index; }
    void addField(const Field& f);

    // The blank value of a kind: empty text, 0, false, null date.
    static QVariant blank(Kind kind);

private:
    int checkedIndex(const QString& field) const;
    int nextVisible(int from) const;

    QString setName;
    std::vector<Field> fieldList;
    std::vector<Record> rows;
    int cur = -1;
};
