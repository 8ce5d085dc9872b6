/*
 * Keeps a table of records in memory with a cursor, reading rows from a shared column store and
 * giving a record storage of its own only when needed. Each entry of refs is a 32-bit number whose
 * top two bits tell where the record lives: 5 is row 5 of base, 0x40000001 is patches[1] and
 * 0x80000002 is changed[2]. Readers such as at() and state() decode it, while setValue(), edit()
 * and settle() move a record from row to patch to full record. Deleted records stay in refs,
 * skipped by the walks, until purge() or a reset drops them.
 */
#include "vcxler/localset.h"

#include "vcxler/dberror.h"

// The offending text is cut to 40 characters so that a long field cannot swell the message.
static DbError notANumber(const QString& field, const QString& text) {
    return DbError(9, QStringLiteral("Data type mismatch: field '%1' holds '%2', which is not a number.")
                          .arg(field.toUpper(), text.trimmed().left(40)));
}

LocalSet::LocalSet(QString name, std::vector<Field> fields) : setName(std::move(name)), fieldList(std::move(fields)) {
    rebuildIndex();
}

void LocalSet::rebuildIndex() {
    index.clear();
    index.reserve(qsizetype(fieldList.size()));
    for (int i = 0; i < int(fieldList.size()); ++i) {
        const QString key = fieldList[i].name.toLower();
        if (!index.contains(key)) // the first of two equal names wins, as in a select
            index.insert(key, i);
    }
}

// Tries the name as given first, which costs no new string when it is already lower case; only a
// miss pays for trimming and lowering, so " Name " still finds "name".
int LocalSet::fieldIndex(const QString& field) const {
    auto it = index.constFind(field);
    if (it != index.cend()) return *it;
    it = index.constFind(field.trimmed().toLower());
    return it == index.cend() ? -1 : *it;
}

int LocalSet::checkedIndex(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0) throw DbError(12, QStringLiteral("Field '%1' is not found in '%2'.").arg(field.toUpper(), setName));
    return i;
}

void LocalSet::addField(const Field& f) {
    fieldList.push_back(f);
    // Records already present get the blank of the kind, not null, just as append() would give
    // them. Patches need no change: they list values by column number, and the new column comes
    // last.
    const QVariant b = blank(f.kind);
    if (base) {
        if (base.use_count() > 1) base = std::make_shared<ColumnStore>(*base); // copies share the rows read
        base->addColumn(f.kind, b);
    }
    for (auto& r : changed) {
        r.current.append(b);
        r.old.append(b);
        // An empty identity means the stored row is unknown; appending to it would turn it into a
        // one-column list that matches no field order.
        if (!r.identity.isEmpty()) r.identity.append(b);
    }
    rebuildIndex();
}

void LocalSet::reset(std::vector<Field> fields, std::vector<Record> records) {
    fieldList = std::move(fields);
    base.reset();
    changed.clear();
    patches.clear();
    refs.clear();
    refs.reserve(records.size());
    for (auto& r : records) {
        // The index is taken before the push, so it is the position the record is about to get.
        refs.push_back(own | uint32_t(changed.size()));
        changed.push_back(std::move(r));
    }
    countValid = false;
    rebuildIndex();
    first();
}

void LocalSet::reset(std::vector<Field> fields, std::shared_ptr<ColumnStore> store) {
    fieldList = std::move(fields);
    changed.clear();
    patches.clear();
    // The row count must be read before the store is moved into base. A null store gives a set
    // with no records.
    const size_t n = store ? store->rows() : 0;
    base = std::move(store);
    refs.resize(n);
    refs.shrink_to_fit();
    // Row numbers are stored without flags, so they must stay below 0x40000000 or they would read
    // as patches.
    for (size_t i = 0; i < n; ++i)
        refs[i] = uint32_t(i);
    countValid = false;
    rebuildIndex();
    first();
}

LocalSet::State LocalSet::state(int record) const {
    const uint32_t ref = refs[size_t(record)];
    if (ref & own) return changed[ref & ~own].state;
    return ref & patched ? patches[ref & ~patched].state : State::Unchanged;
}

// Rows of base and patches come from a fill, so they count as stored without a flag; only full
// records carry their own.
bool LocalSet::stored(int record) const {
    const uint32_t ref = refs[size_t(record)];
    return ref & own ? changed[ref & ~own].stored : true;
}

QVariant LocalSet::at(int record, int column) const {
    const uint32_t ref = refs[size_t(record)];
    if (ref & own) return changed[ref & ~own].current[column];
    if (!(ref & patched)) return base->value(ref, column);
    const Patch& p = patches[ref & ~patched];
    // The patch is asked first, since base still holds the value as it was read.
    const QVariant* v = p.find(column);
    return v ? *v : base->value(p.row, column);
}

bool LocalSet::isNullAt(int record, int column) const {
    const uint32_t ref = refs[size_t(record)];
    if (ref & own) return changed[ref & ~own].current[column].isNull();
    if (!(ref & patched)) return base->column(column).isNull(ref);
    const Patch& p = patches[ref & ~patched];
    const QVariant* v = p.find(column);
    return v ? v->isNull() : base->column(column).isNull(p.row);
}

Decimal LocalSet::numberAt(int record, int column) const {
    const uint32_t ref = refs[size_t(record)];
    // The short way serves untouched rows only. When the column yields no number, as well as for
    // patches and full records, numberOf() applies its rules for null, blank and text.
    if (!(ref & (own | patched)))
        if (std::optional<Decimal> d = base->column(column).number(ref)) return *d;
    return numberOf(at(record, column));
}

LocalSet::Record LocalSet::record(int record) const {
    const uint32_t ref = refs[size_t(record)];
    if (ref & own) return changed[ref & ~own];
    const Patch* p = ref & patched ? &patches[ref & ~patched] : nullptr;
    const uint32_t row = p ? p->row : ref;
    Record r;
    const int n = base->width();
    r.current.reserve(n);
    for (int c = 0; c < n; ++c)
        r.current.append(base->value(row, c));
    // Old values and identity are taken before the patch is laid over current. With a row (A, 5)
    // and a patch setting column 1 to 7, current becomes (A, 7) while old and identity stay (A,
    // 5); for a patch in state Unchanged all three end as (A, 7).
    r.old = r.current;
    r.identity = r.current;
    r.stored = true;
    if (p) {
        for (const auto& [c, v] : p->values)
            r.current[c] = v;
        r.state = p->state;
        // A patch sent is what its stored row holds now.
        if (p->state == State::Unchanged) r.old = r.identity = r.current;
    }
    return r;
}

void LocalSet::settle(int record, Record r) {
    uint32_t& ref = refs[size_t(record)];
    if (ref & patched) {
        Patch& p = patches[ref & ~patched];
        if (r.state == p.state && r.state == State::Changed) return; // nothing was sent
        // A patch in state Unchanged is later rebuilt by record() with old, identity and current
        // all equal, so it can stand for r only if r has exactly that form. The sizes are checked
        // first because the loop indexes all three lists.
        bool same = r.state == State::Unchanged && r.stored && r.current.size() == qsizetype(fieldList.size()) &&
                    r.old.size() == r.current.size() && r.identity.size() == r.current.size();
        for (qsizetype c = 0; same && c < r.current.size(); ++c)
            same = LocalSet::same(r.old[c], r.current[c]) && LocalSet::same(r.identity[c], r.current[c]);
        if (same) {
            p.state = State::Unchanged;
            return;
        }
        // The values are freed but the empty patch keeps its slot, since removing it would shift
        // the indexes held by other refs. purge() drops it later.
        std::vector<std::pair<int, QVariant>>().swap(p.values);
        ref = own | uint32_t(changed.size());
        changed.push_back(std::move(r));
    } else if (ref & own) {
        changed[ref & ~own] = std::move(r);
    }
    countValid = false;
}

LocalSet::Record& LocalSet::edit(int record) {
    // The caller may set the state to Deleted through the returned reference, so the cached count
    // is dropped here. Such a change must be made before count() is next called, or the cache will
    // miss it.
    countValid = false;
    uint32_t& ref = refs[size_t(record)];
    if (!(ref & own)) {
        // The full copy has to be built before the patch is emptied, because record() reads the
        // patch's values.
        Record r = this->record(record);
        if (ref & patched) std::vector<std::pair<int, QVariant>>().swap(patches[ref & ~patched].values);
        ref = own | uint32_t(changed.size());
        changed.push_back(std::move(r));
    }
    return changed[ref & ~own];
}

void LocalSet::add(Record r) {
    refs.push_back(own | uint32_t(changed.size()));
    changed.push_back(std::move(r));
    countValid = false;
}

// Compacts changed and patches along with refs, renumbering each index as it goes; emptied patches
// that no ref points to vanish here. Rows of base stay in the store and merely lose their ref.
// Positions beyond the end of gone are kept.
void LocalSet::purge(const std::vector<bool>& gone) {
    int newCur = -1, k = 0;
    std::vector<uint32_t> kept;
    kept.reserve(refs.size());
    std::deque<Record> keptChanged;
    std::deque<Patch> keptPatches;
    for (int i = 0; i < int(refs.size()); ++i) {
        if (i < int(gone.size()) && gone[size_t(i)]) continue;
        // k is the new position of record i. With cur 2 and records 1 and 2 of four dropped,
        // record 3 is the first kept at or after cur and becomes current at position 1. Without a
        // current record, none is chosen.
        if (i >= cur && newCur < 0 && cur >= 0 && state(i) != State::Deleted) newCur = k;
        uint32_t ref = refs[size_t(i)];
        if (ref & own) {
            keptChanged.push_back(std::move(changed[ref & ~own]));
            ref = own | uint32_t(keptChanged.size() - 1);
        } else if (ref & patched) {
            keptPatches.push_back(std::move(patches[ref & ~patched]));
            ref = patched | uint32_t(keptPatches.size() - 1);
        }
        kept.push_back(ref);
        ++k;
    }
    refs = std::move(kept);
    changed = std::move(keptChanged);
    patches = std::move(keptPatches);
    cur = newCur;
    countValid = false;
}

// Only full records can be Deleted, because remove() goes through edit() and settle() keeps a
// patch only as Changed or Unchanged. Scanning changed is therefore enough, and untouched rows
// cost nothing.
int LocalSet::count() const {
    if (!countValid) {
        int n = 0;
        for (const auto& r : changed)
            n += r.state == State::Deleted;
        cachedCount = int(refs.size()) - n;
        countValid = true;
    }
    return cachedCount;
}

int LocalSet::nextVisible(int from) const {
    for (int i = from; i < int(refs.size()); ++i)
        if (state(i) != State::Deleted) return i;
    return -1;
}

void LocalSet::first() {
    cur = nextVisible(0);
}

void LocalSet::next() {
    // Without the test, a walk already at its end would start again at record 0, as cur + 1 is 0
    // there.
    if (cur >= 0) cur = nextVisible(cur + 1);
}

void LocalSet::last() {
    cur = -1;
    for (int i = int(refs.size()) - 1; i >= 0; --i)
        if (state(i) != State::Deleted) {
            cur = i;
            break;
        }
}

QVariant LocalSet::blank(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return QStringLiteral(""); // empty, not null: a null QString would travel as SQL null
    case Kind::Number:
        return QVariant::fromValue(Decimal());
    case Kind::Logical:
        return false;
    case Kind::DateTime:
        // A null value that still carries its type, so isNull() holds for it; the blanks of the
        // other kinds are not null.
        return QVariant(QMetaType(QMetaType::QDateTime));
    }
    return {};
}

QVariant LocalSet::value(const QString& field) const {
    // The field is checked before the cursor, so an unknown name throws even when there is no
    // current record.
    const int i = checkedIndex(field);
    if (cur < 0) return blank(fieldList[i].kind);
    return at(cur, i);
}

QString LocalSet::textOf(const QVariant& v) {
    if (v.isNull()) return QString();
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString().trimmed();
}

Decimal LocalSet::numberOf(const QVariant& v, const QString& field) {
    if (v.isNull()) return Decimal();
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>();
    if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    const QString t = v.toString();
    if (t.trimmed().isEmpty()) return Decimal(); // a blank field reads as 0
    if (auto d = Decimal::parse(t)) return *d;
    throw notANumber(field, t);
}

// Reading is lenient: text other than "1" or "true" is false, so "2" reads as false here, whereas
// convert() rejects it.
bool LocalSet::logicalOf(const QVariant& v) {
    if (v.isNull()) return false;
    if (v.metaType() == QMetaType::fromType<Decimal>()) return !v.value<Decimal>().isZero();
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

// Accepts only a QDateTime; a QDate gives a null date unless convert() has first turned it into
// midnight of that day.
QDateTime LocalSet::dateTimeOf(const QVariant& v) {
    if (v.isNull() || v.metaType().id() != QMetaType::QDateTime) return QDateTime();
    return v.toDateTime();
}

QString LocalSet::text(const QString& field) const {
    return textOf(value(field));
}
Decimal LocalSet::number(const QString& field) const {
    return numberOf(value(field), field);
}
long long LocalSet::integer(const QString& field) const {
    return number(field).toLongLong();
}
bool LocalSet::logical(const QString& field) const {
    return logicalOf(value(field));
}
QDateTime LocalSet::dateTime(const QString& field) const {
    return dateTimeOf(value(field));
}

bool LocalSet::isNull(const QString& field) const {
    const int i = checkedIndex(field);
    // Agrees with value(): with no current record the blank is null only for a date.
    return cur < 0 ? fieldList[i].kind == Kind::DateTime : isNullAt(cur, i);
}

// Names no field because convert() does not know it; setValue() catches the error and adds the
// name.
static DbError mismatch() {
    return DbError(9, QStringLiteral("Data type mismatch."));
}

QVariant LocalSet::convert(const QVariant& v, Kind kind) {
    if (!v.isValid() || v.isNull())
        return kind == Kind::DateTime ? QVariant(QMetaType(QMetaType::QDateTime)) : QVariant();
    const int type = v.metaType().id();
    const bool isDecimal = v.metaType() == QMetaType::fromType<Decimal>();
    switch (kind) {
    case Kind::Text:
        // In Qt 6 a QVariant holding a null QString does not report itself as null, so it passes
        // the test above and is made empty text here.
        if (type == QMetaType::QString) return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
        if (isDecimal) return v.value<Decimal>().toString();
        if (v.canConvert<QString>()) return v.toString();
        throw mismatch();
    case Kind::Number:
        if (isDecimal) return v;
        switch (type) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::LongLong:
        case QMetaType::Long:
            return QVariant::fromValue(Decimal(v.toLongLong()));
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            return QVariant::fromValue(Decimal(static_cast<long long>(v.toULongLong())));
        case QMetaType::Bool:
            return QVariant::fromValue(Decimal(v.toBool() ? 1 : 0));
        // Fixed notation with ten places drops binary noise: 0.30000000000000004 becomes the text
        // 0.3000000000 before it is parsed.
        case QMetaType::Double:
        case QMetaType::Float:
            // Float columns only; ten places is as far as a double is trusted.
            if (auto d = Decimal::parse(QString::number(v.toDouble(), 'f', 10)))
                return QVariant::fromValue(d->rounded(10));
            throw mismatch();
        default:
            if (auto d = Decimal::parse(v.toString())) return QVariant::fromValue(*d);
            throw mismatch();
        }
    case Kind::Logical:
        if (type == QMetaType::Bool) return v;
        if (isDecimal) return !v.value<Decimal>().isZero();
        if (type == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
            if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
            throw mismatch();
        }
        if (v.canConvert<long long>()) return v.toLongLong() != 0;
        throw mismatch();
    case Kind::DateTime:
        if (type == QMetaType::QDateTime) return v;
        if (type == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
        throw mismatch();
    }
    throw mismatch();
}

bool LocalSet::same(const QVariant& a, const QVariant& b) {
    const bool na = a.isNull(), nb = b.isNull();
    if (na || nb) return na == nb;
    const QMetaType ta = a.metaType();
    // Values of different types are unequal even when they mean the same, such as an int 1 and a
    // Decimal 1, so both sides should have been through convert() for the same kind.
    if (ta != b.metaType()) return false;
    if (ta == QMetaType::fromType<Decimal>()) return a.value<Decimal>() == b.value<Decimal>();
    switch (ta.id()) {
    case QMetaType::QString:
        return a.toString() == b.toString();
    case QMetaType::Bool:
        return a.toBool() == b.toBool();
    case QMetaType::QDateTime:
        return a.toDateTime() == b.toDateTime();
    default:
        return a == b;
    }
}

void LocalSet::setValue(const QString& field, const QVariant& v) {
    const int i = checkedIndex(field);
    if (cur < 0) throw DbError(0, QStringLiteral("'%1' has no current record.").arg(setName));
    QVariant converted;
    try {
        // Conversion comes before any change, so a value that is refused leaves the record and its
        // state as they were.
        converted = convert(v, fieldList[i].kind);
    } catch (const DbError& e) {
        throw DbError(e.number, QStringLiteral("%1 (field '%2')").arg(e.message, fieldList[i].name.toUpper()));
    }
    uint32_t& ref = refs[size_t(cur)];
    if (!(ref & (own | patched))) {
        // A stored row keeps only the values set.
        patches.push_back({ref, State::Changed, {{i, std::move(converted)}}});
        ref = patched | uint32_t(patches.size() - 1);
        return;
    }
    // Only a patch in state Changed can take more values, its old values being those of base. One
    // already sent has old values that differ from base, so it goes on to edit(), which keeps
    // both.
    if (ref & patched && patches[ref & ~patched].state == State::Changed) {
        Patch& p = patches[ref & ~patched];
        for (auto& [c, v] : p.values)
            if (c == i) {
                v = std::move(converted);
                return;
            }
        p.values.emplace_back(i, std::move(converted));
        return;
    }
    Record& r = edit(cur);
    r.current[i] = std::move(converted);
    // An appended record stays Appended, since it has no stored row to change.
    if (r.state == State::Unchanged) r.state = State::Changed;
}

void LocalSet::append() {
    Record r;
    r.current.reserve(qsizetype(fieldList.size()));
    for (const auto& f : fieldList)
        r.current.append(blank(f.kind));
    // stored stays false and identity empty, as no stored row exists yet.
    r.old = r.current;
    r.state = State::Appended;
    add(std::move(r));
    cur = int(refs.size()) - 1;
}

void LocalSet::remove() {
    if (cur < 0) return;
    // The record keeps its place in refs, so next() can go on from the same position. Removing the
    // last visible record leaves no current one, even if earlier records remain.
    edit(cur).state = State::Deleted;
    next();
}
