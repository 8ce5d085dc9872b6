#pragma once

#include "vcxler/columnstore.h"
#include "vcxler/decimal.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <concepts>
#include <deque>
#include <memory>
#include <vector>

// An in-memory record set: fields, records with current and old values, a current record.
// Deleted records are invisible to walks, counts and queries.
class LocalSet {
public:
    using Kind = FieldKind;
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
    Decimal number(const QString& field) const;     // 0 for null; throws DbError for text not a number
    long long integer(const QString& field) const;  // whole part; as number()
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

    class Records;
    // Every record, deleted ones included, as copies; push_back adds a record as it is given.
    Records records();
    const Records records() const;

    // Records by position, deleted ones included, for the adapter and the queries.
    int recordCount() const { return int(refs.size()); }
    // A stored row changed through setValue keeps only the values set (its old values are the
    // row's own): a set with many changed rows holds little more than what was read. edit()
    // makes it a record of its own; the adapter sends it from a copy and settles it back.
    bool isPatched(int record) const { return refs[size_t(record)] & patched; }
    // Takes back the copy of a patched record after a send: while it is unchanged and holds what
    // its stored row now holds, it stays a patch; otherwise it becomes a record of its own.
    void settle(int record, Record r);
    State state(int record) const;
    bool stored(int record) const;
    // The current value of a field of a record.
    QVariant at(int record, int column) const;
    bool isNullAt(int record, int column) const;
    // numberOf(at(record, column)), without the QVariant for a number as read.
    Decimal numberAt(int record, int column) const;
    Record record(int record) const;
    // The record for changing in place; valid until records are added or purged.
    Record& edit(int record);
    void add(Record r);
    // Drops the records marked in `gone`; the current record becomes the first record kept at or
    // after it that is not deleted (none when there is no such record).
    void purge(const std::vector<bool>& gone);

    int currentIndex() const { return cur; }
    void setCurrentIndex(int index) { cur = index; }
    void addField(const Field& f);
    // Replaces fields and records at once (a re-read); the first record becomes current.
    void reset(std::vector<Field> fields, std::vector<Record> records);
    // The same with the records a fill read: stored and unchanged, their values in `store`.
    void reset(std::vector<Field> fields, std::shared_ptr<ColumnStore> store);
    // Index of a field known to exist; -1 otherwise. Cheaper than fieldIndex for lower-case names.
    int column(const QString& field) const { return fieldIndex(field); }
    // Bytes the stored records take (without the records changed since).
    size_t storeBytes() const { return base ? base->bytes() : 0; }

    // A value converted to a kind: Decimal, bool, QDateTime or QString; null stays null.
    // Throws DbError (9) when it cannot be converted.
    static QVariant convert(const QVariant& v, Kind kind);
    // The accessors' rules for one value. A text that is not a number (blank reads as 0) throws
    // DbError naming `field`.
    static QString textOf(const QVariant& v);
    static Decimal numberOf(const QVariant& v, const QString& field = QString());
    static bool logicalOf(const QVariant& v);
    static QDateTime dateTimeOf(const QVariant& v);
    // Equality of two stored values: null only equals null; text compares exactly.
    static bool same(const QVariant& a, const QVariant& b);

    // The blank value of a kind: empty text, 0, false, null date.
    static QVariant blank(Kind kind);

private:
    static constexpr uint32_t own = 0x80000000u;     // a ref to a record of `changed`
    static constexpr uint32_t patched = 0x40000000u; // a ref to a patch; neither flag: a row of `base`
    struct Patch {
        uint32_t row = 0; // in `base`
        State state = State::Changed;
        std::vector<std::pair<int, QVariant>> values; // the current values set, by field
        const QVariant* find(int column) const {
            for (const auto& [c, v] : values)
                if (c == column) return &v;
            return nullptr;
        }
    };

    int checkedIndex(const QString& field) const;
    int nextVisible(int from) const;
    void rebuildIndex();

    QString setName;
    std::vector<Field> fieldList;
    // The records as read, shared by copies of the set; each record that was changed, appended or
    // deleted since has its own values in `changed` instead.
    std::shared_ptr<ColumnStore> base;
    std::deque<Record> changed;
    std::deque<Patch> patches;
    std::vector<uint32_t> refs;
    QHash<QString, int> index; // lower-case name -> field
    int cur = -1;
    mutable int cachedCount = 0;
    mutable bool countValid = false;
};

// A read-only view of the records by position, and the way to add one.
class LocalSet::Records {
public:
    class const_iterator {
    public:
        const_iterator(const LocalSet* s, int i) : set(s), at(i) {}
        const Record operator*() const { return set->record(at); }
        const_iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return at != o.at; }
        bool operator==(const const_iterator& o) const { return at == o.at; }

    private:
        const LocalSet* set;
        int at;
    };

    size_t size() const { return size_t(set->recordCount()); }
    bool empty() const { return set->recordCount() == 0; }
    const Record operator[](size_t i) const { return set->record(int(i)); }
    void push_back(Record r) { set->add(std::move(r)); }
    const_iterator begin() const { return {set, 0}; }
    const_iterator end() const { return {set, set->recordCount()}; }

private:
    friend class LocalSet;
    explicit Records(LocalSet* s) : set(s) {}
    LocalSet* set;
};

inline LocalSet::Records LocalSet::records() {
    return Records(this);
}
inline const LocalSet::Records LocalSet::records() const {
    return Records(const_cast<LocalSet*>(this));
}
