#pragma once

#include "vcxler/decimal.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <concepts>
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
        // Read from the server (or sent to it): the stored row exists.
        bool stored = false;
        // What the stored row holds, column by column, as far as this program last saw or wrote it;
        // the adapter finds the row by it. Empty when unknown.
        QVariantList identity;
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
    QString text(const QString& field) const;       // trimmed
    Decimal number(const QString& field) const;     // 0 for null
    long long integer(const QString& field) const;  // whole part
    bool logical(const QString& field) const;       // false for null
    QDateTime dateTime(const QString& field) const; // null for null
    bool isNull(const QString& field) const;

    // Changes the current record, which becomes changed (an appended record stays appended).
    void setValue(const QString& field, const QVariant& v);
    template <class T>
    requires std::same_as<T, Decimal>
    void setValue(const QString& field, const T& d) { setValue(field, QVariant::fromValue(d)); }
    // A record of blank values, current, state appended.
    void append();
    // Marks the current record deleted and moves to the next one.
    void remove();

    // Every record, deleted ones included, for the adapter and the queries.
    std::vector<Record>& records() {
        countValid = false;
        return rows;
    }
    const std::vector<Record>& records() const { return rows; }
    int currentIndex() const { return cur; }
    void setCurrentIndex(int index) { cur = index; }
    void addField(const Field& f);
    // Replaces fields and records at once (a re-read); the first record becomes current.
    void reset(std::vector<Field> fields, std::vector<Record> records);
    // Index of a field known to exist; -1 otherwise. Cheaper than fieldIndex for lower-case names.
    int column(const QString& field) const { return fieldIndex(field); }
    const QVariant& at(int record, int column) const { return rows[record].current[column]; }

    // A value converted to a kind: Decimal, bool, QDateTime or QString; null stays null.
    // Throws DbError (9) when it cannot be converted.
    static QVariant convert(const QVariant& v, Kind kind);
    // The accessors' rules for one value.
    static QString textOf(const QVariant& v);
    static Decimal numberOf(const QVariant& v);
    static bool logicalOf(const QVariant& v);
    static QDateTime dateTimeOf(const QVariant& v);
    // Equality of two stored values: null only equals null; text compares exactly.
    static bool same(const QVariant& a, const QVariant& b);

    // The blank value of a kind: empty text, 0, false, null date.
    static QVariant blank(Kind kind);

private:
    int checkedIndex(const QString& field) const;
    int nextVisible(int from) const;
    void rebuildIndex();

    QString setName;
    std::vector<Field> fieldList;
    std::vector<Record> rows;
    QHash<QString, int> index; // lower-case name -> field
    int cur = -1;
    mutable int cachedCount = 0;
    mutable bool countValid = false;
};
