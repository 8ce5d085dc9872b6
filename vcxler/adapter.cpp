/*
 * Runs a catalogue class's select command, keeps the result in a local set registered under a
 * name, and sends the set's changed records back as INSERT, UPDATE and DELETE statements. A read
 * tries bound arrays first and falls back to Qt value by value; either way the new set is complete
 * before a registered one is replaced. A send settles how stored rows are found, goes record by
 * record until one fails, then drops deleted records and re-reads as the class asks. The set is
 * looked up by name and owner at each use, so fill() has to come before send().
 */
#include "vcxler/adapter.h"

#include "config/codepage.h"
#include "vcxler/adapterstatements.h"
#include "vcxler/boundread.h"
#include "vcxler/collation.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"
#include "vcxler/localsets.h"
#include "vcxler/serverquery.h"
#include "vcxler/servertime.h"

#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace {

constexpr int sqlBit = -7; // ODBC's SQL_BIT: bit columns, and PostgreSQL booleans with BoolsAsChar=0

LocalSet::Kind kindOf(const QSqlField& f) {
    // The server's own type decides first, whatever Qt type the driver chose for the column.
    if (f.typeID() == sqlBit) return LocalSet::Kind::Logical;
    switch (f.metaType().id()) {
    case QMetaType::Bool:
        return LocalSet::Kind::Logical;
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
        return LocalSet::Kind::Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return LocalSet::Kind::DateTime;
    // Types not listed are kept as text. That includes QTime, which the bound read stores as text
    // as well.
    default:
        return LocalSet::Kind::Text;
    }
}

// A value as a statement parameter: Decimal as its exact text, which the servers convert to the
// column's numeric type without loss; nulls typed by the field's kind.
QVariant parameter(const QVariant& v, LocalSet::Kind kind) {
    if (v.isNull() || !v.isValid()) {
        switch (kind) {
        case LocalSet::Kind::Logical:
            return QVariant(QMetaType(QMetaType::Bool));
        case LocalSet::Kind::DateTime:
            return QVariant(QMetaType(QMetaType::QDateTime));
        // Number shares the text null, since Decimal values are sent as text too.
        default:
            return QVariant(QMetaType(QMetaType::QString));
        }
    }
    if (v.metaType() == QMetaType::fromType<Decimal>()) return v.value<Decimal>().toString();
    return v;
}

DbError noSet(const QString& name) {
    return DbError(13, QStringLiteral("Alias '%1' is not found.").arg(name.toUpper()));
}

// A condition on stored values, with its parameters in order.
struct Where {
    QStringList parts;
    QVariantList binds;
    // A null adds a part but no bind: in SQL "= NULL" is never true, so the part reads IS NULL and
    // has no mark. The binds therefore match the marks one to one, in the order of the calls.
    void add(const QString& column, const QVariant& v, LocalSet::Kind kind) {
        const bool isNull = v.isNull() || !v.isValid();
        parts << adapterstatements::compare(column, isNull);
        if (!isNull) binds << parameter(v, kind);
    }
    QString text() const { return adapterstatements::condition(parts); }
};

} // namespace

Adapter::Adapter(const QString& className, QSqlDatabase db, const QStringList& arguments)
    : cls(cursors::find(className)), db(db) {
    if (!cls) throw DbError(1733, QStringLiteral("Class definition %1 is not found.").arg(className.toUpper()));
    if (cls->turkish) collation::useTurkish();
    // The connection only selects the dialect in which a date argument is written into the
    // command. The member has to be named through this, because the parameter hides it.
    const QSqlDatabase& conn = this->db;
    command =
        cursors::selectCommand(*cls, arguments, [&conn](const QDate& d) { return Dialect::of(conn).midnight(d); });
    localName = cls->localName;
}

Adapter::~Adapter() {
    close();
}

// Goes by the name the set was filled under, since setLocalName() may have changed localName since
// then. Clearing that name makes a second call, such as the destructor's, do nothing.
void Adapter::close() {
    if (!filledName.isEmpty()) LocalSets::instance().closeOwned(filledName, this);
    filledName.clear();
}

// Looked up afresh each time instead of keeping a pointer, because another adapter's fill under
// the same name can take the set's place.
LocalSet* Adapter::set() const {
    return filledName.isEmpty() ? nullptr : LocalSets::instance().findOwned(filledName, this);
}

LocalSet& Adapter::rows() const {
    if (LocalSet* s = set()) return *s;
    throw noSet(filledName.isEmpty() ? localName : filledName);
}

// Builds a set that is not yet registered, so a failure at any point leaves the adapter's present
// set as it was.
std::unique_ptr<LocalSet> Adapter::read(const QString& setName) const {
    if (!db.isOpen()) throw DbError(-1, QStringLiteral("Connection is not open."));
    if (auto bound = boundread::read(db, command)) {
        auto s = std::make_unique<LocalSet>(setName);
        s->reset(std::move(bound->fields), std::move(bound->store));
        return s;
    }

    // Value by value through Qt: drivers without bound arrays, and results holding long text.
    ServerQuery q(db);
    q.setForwardOnly(true);
    // Asks the driver for decimals as text rather than as doubles, which would round long ones.
    // This is why a Number field can hold a string in the loop below.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(command)) throw toDbError(q.lastError());

    const QSqlRecord rec = q.record();
    const int n = rec.count();
    std::vector<LocalSet::Field> fields;
    std::vector<StoreColumn> columns;
    fields.reserve(n);
    columns.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QSqlField f = rec.field(i);
        fields.push_back({rec.fieldName(i), kindOf(f)});
        columns.emplace_back(fields.back().kind, f.precision());
    }
    while (q.next()) {
        for (int i = 0; i < n; ++i) {
            QVariant raw = q.value(i);
            if (raw.isNull()) {
                columns[i].appendNull();
                continue;
            }
            // psqlODBC writes decimals with the decimal point of the process locale (a comma under tr_TR).
            if (fields[i].kind == LocalSet::Kind::Number && raw.typeId() == QMetaType::QString)
                raw = raw.toString().replace(QLatin1Char(','), QLatin1Char('.'));
            // A failed conversion is thrown again with the column and the first 40 characters of
            // the value, since the conversion itself does not know which column it serves.
            try {
                columns[i].append(LocalSet::convert(raw, fields[i].kind));
            } catch (const DbError& e) {
                throw DbError(e.number, QStringLiteral("%1 Column '%2' holds '%3'.")
                                            .arg(e.message, fields[i].name.toUpper(), raw.toString().left(40)));
            }
        }
    }
    // next() returns false at the end and on an error alike; without this test a read that broke
    // off would pass for a complete, shorter result.
    if (q.lastError().type() != QSqlError::NoError) throw toDbError(q.lastError());

    auto store = std::make_shared<ColumnStore>(std::move(columns));
    store->finish();
    auto s = std::make_unique<LocalSet>(setName);
    s->reset(std::move(fields), std::move(store));
    return s;
}

// Changes only the command; a set already filled keeps its columns until the next fill() or
// reread().
void Adapter::narrow(const QStringList& columns) {
    command = adapterstatements::narrowed(command, columns);
}

// The read comes first, so when it throws the old set is still there. close() has to run before
// filledName changes, as it needs the old name to find the old set.
void Adapter::fill() {
    auto s = read(localName);
    close();
    filledName = localName;
    LocalSets::instance().put(std::move(s), this);
}

void Adapter::reread() {
    LocalSet* s = set();
    if (!s) {
        fill();
        return;
    }
    // The new contents are moved into the existing object, so references to the set, such as the
    // one send() holds, stay valid. It also keeps its own name, even if localName has changed.
    auto fresh = read(s->name());
    *s = std::move(*fresh);
}

// The names are settled once per adapter, which spares later sends the index lookup. The field
// positions are worked out again at each send, because a refill may have brought the columns in
// another order. With whole-row identity the names are rebuilt from the set too.
void Adapter::resolveIdentity(const LocalSet& s) {
    if (!identityResolved) {
        identityResolved = true;
        const bool haveKeys = !cls->keyFields.isEmpty() && std::all_of(cls->keyFields.begin(), cls->keyFields.end(),
                                                                       [&](const QString& k) { return s.hasField(k); });
        if (haveKeys) {
            identityNames = cls->keyFields;
        } else {
            QSqlIndex pk = db.primaryIndex(cls->updateTable);
            // Servers such as PostgreSQL store unquoted names in lower case, so a table written
            // otherwise is looked up a second time that way.
            if (pk.isEmpty()) pk = db.primaryIndex(cls->updateTable.toLower());
            QStringList names;
            for (int i = 0; i < pk.count(); ++i)
                names << pk.fieldName(i);
            // A primary key counts only when the set holds all its columns; part of a key could
            // fit several rows.
            if (!names.isEmpty() &&
                std::all_of(names.begin(), names.end(), [&](const QString& k) { return s.hasField(k); }))
                identityNames = names;
        }
        wholeRowIdentity = identityNames.isEmpty();
    }
    identity.clear();
    if (wholeRowIdentity) {
        identityNames.clear();
        for (int i = 0; i < int(s.fields().size()); ++i) {
            identity.push_back(i);
            identityNames << s.fields()[i].name;
        }
        return;
    }
    for (const QString& k : identityNames)
        identity.push_back(s.fieldIndex(k));
}

// Sends one record and reports what became of it. Refused and Conflict leave their message in
// lastError, Gone leaves none. On Sent the record is marked unchanged, a deleted one included, so
// the caller has to note the earlier state before calling.
Adapter::Outcome Adapter::sendRecord(LocalSet& s, LocalSet::Record& r, bool overwrite, Prepared& prepared) {
    const auto& fields = s.fields();
    QSqlDriver* driver = db.driver();
    auto column = [&](int i) { return driver->escapeIdentifier(fields[i].name, QSqlDriver::FieldName); };
    const QString& table = cls->updateTable;

    // Binds go by position, so their order must follow the marks in the text. The text itself
    // varies with the nulls in the condition, so two rows updating the same columns can still need
    // two statements.
    auto run = [&](const QString& sql, const QVariantList& binds, int* affected) {
        auto at = prepared.find(sql);
        if (at == prepared.end()) {
            ServerQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(sql)) {
                lastError = toDbError(q.lastError()).message;
                return false;
            }
            at = prepared.emplace(sql, std::move(q)).first;
        }
        ServerQuery& q = at->second;
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        if (!q.exec()) {
            // The message is taken before the erase, which destroys the query q refers to. A later
            // row with the same text prepares it anew.
            lastError = toDbError(q.lastError()).message;
            prepared.erase(at);
            return false;
        }
        if (affected) *affected = q.numRowsAffected();
        // Whatever else the statement answered (a trigger's rows) goes, so the connection is free
        // for the next statement while this one stays prepared.
        q.close();
        return true;
    };

    std::vector<int> updatable;
    for (const QString& u : cls->updatable) {
        const int i = s.fieldIndex(u);
        // Columns the set does not hold are skipped, and a column listed twice is taken once,
        // since an INSERT or UPDATE may not name it twice.
        if (i >= 0 && std::find(updatable.begin(), updatable.end(), i) == updatable.end()) updatable.push_back(i);
    }

    // The record holds what the server will keep of a time, so that a row found again by its whole
    // contents (a table without a key) is found by what survived the rounding.
    for (int i : updatable)
        if (fields[i].kind == LocalSet::Kind::DateTime && !r.current[i].isNull() && r.current[i].isValid())
            r.current[i] = serverDateTime(r.current[i].toDateTime());

    // The product's text columns hold code page 1254: the server would keep '?' for a character
    // outside it and say nothing, so such a value is refused before it is sent.
    const auto outsideCodePage = [&](const std::vector<int>& columns) {
        for (int i : columns) {
            const QVariant& v = r.current[i];
            if (fields[i].kind != LocalSet::Kind::Text || v.isNull() || toWindows1254Exact(v.toString())) continue;
            lastError = QStringLiteral("%1.%2: '%3' değerinde Windows-1254 ile yazılamayan bir karakter var; "
                                       "kaydedilmedi.")
                            .arg(table, fields[i].name, v.toString());
            return true;
        }
        return false;
    };

    // The identity follows the values just written, so the next send looks for the row as it now
    // is. If column a went from 1 to 2 in a table without a key, the next condition must say a =
    // 2. Columns not written keep the stored value they had.
    const auto markSent = [&](const std::vector<int>& written) {
        for (int i : written)
            if (i < r.identity.size()) r.identity[i] = r.current[i];
        r.old = r.current;
        r.state = LocalSet::State::Unchanged;
    };

    if (r.state == LocalSet::State::Appended) {
        if (outsideCodePage(updatable)) return Outcome::Refused;
        QStringList cols;
        QVariantList binds;
        for (int i : updatable) {
            cols << column(i);
            binds << parameter(r.current[i], fields[i].kind);
        }
        if (!run(adapterstatements::insert(table, cols), binds, nullptr)) return Outcome::Refused;
        // The row's other columns hold the server's defaults, which this program does not know.
        const bool known = std::all_of(identity.begin(), identity.end(), [&](int i) {
            return std::find(updatable.begin(), updatable.end(), i) != updatable.end();
        });
        // When an identity column was not among those sent, say a key the server numbers itself,
        // the identity stays empty and later updates or deletions of this record are refused below
        // until a re-read.
        r.identity = known ? r.current : QVariantList();
        r.stored = true;
        markSent({});
        return Outcome::Sent;
    }

    // Update or deletion of the stored row.
    std::vector<int> written;
    QStringList sets; // the columns written
    QVariantList setBinds;
    if (r.state == LocalSet::State::Changed) {
        for (int i : updatable)
            if (!LocalSet::same(r.current[i], r.old[i])) {
                written.push_back(i);
                sets << column(i);
                setBinds << parameter(r.current[i], fields[i].kind);
            }
        // Marked as changed but equal to the old values: settled without a statement, as an UPDATE
        // with no columns would not be valid.
        if (written.empty()) {
            markSent({});
            return Outcome::Sent;
        }
        // Only the columns being written are tested, so a value left alone does not block a change
        // elsewhere in the record.
        if (outsideCodePage(written)) return Outcome::Refused;
    }
    if (r.identity.isEmpty()) {
        lastError =
            QStringLiteral("The stored row of a record inserted by this program is not known before a re-read.");
        return Outcome::Refused;
    }

    // One-row settings tables: with overwrite the only row, whatever it holds now.
    const bool onlyRow = cls->oneRow && overwrite && wholeRowIdentity;
    // The identity finds the row. Without overwrite the old values of the updatable columns must
    // fit as well, so a row changed by another program in the meantime is not overwritten. For the
    // only row the condition stays empty and becomes "1 = 1".
    Where where;
    if (!onlyRow)
        for (int i : identity)
            where.add(column(i), r.identity[i], fields[i].kind);
    if (!overwrite)
        for (int i : updatable)
            where.add(column(i), r.old[i], fields[i].kind);

    // Without a key the condition may fit several equal rows: then none is touched.
    const QVariantList guardBinds = wholeRowIdentity ? where.binds : QVariantList();
    // The binds follow the text: new values, condition, then the condition again for the guard.
    // Setting a from 1 to 5 in a keyless row (a 1, b 2) gives SET a = ? WHERE a = ? AND b = ? AND
    // (SELECT COUNT(*) ... a = ? AND b = ?) = 1, bound as 5, 1, 2, 1, 2.
    const QString sql = r.state == LocalSet::State::Deleted
                            ? adapterstatements::remove(table, where.text(), wholeRowIdentity)
                            : adapterstatements::update(table, sets, where.text(), wholeRowIdentity);
    int affected = 0;
    if (!run(sql, setBinds + where.binds + guardBinds, &affected)) return Outcome::Refused;
    if (affected > 0) {
        markSent(written);
        return Outcome::Sent;
    }

    // Nothing touched: the row is gone, or it no longer (or not alone) fits the condition.
    ServerQuery q(db);
    q.setForwardOnly(true);
    q.prepare(adapterstatements::count(table, where.text()));
    for (const QVariant& b : where.binds)
        q.addBindValue(b);
    if (!q.exec() || !q.next()) {
        lastError = toDbError(q.lastError()).message;
        return Outcome::Refused;
    }
    const long long found = q.value(0).toLongLong();
    // Without overwrite this also covers a row that still exists but whose updatable columns no
    // longer hold the old values.
    if (found == 0) return Outcome::Gone;
    lastError = QStringLiteral("%1 stored rows of %2 fit the record; none was changed.").arg(found).arg(table);
    return Outcome::Conflict;
}

Adapter::Sent Adapter::send(Scope scope, bool overwrite) {
    LocalSet& s = rows();
    lastError.clear();
    Sent result;
    Prepared prepared;

    std::vector<int> inScope;
    if (scope == Scope::Current) {
        // A negative index means there is no current record, and the send then has nothing to do.
        if (s.currentIndex() >= 0) inScope.push_back(s.currentIndex());
    } else {
        for (int i = 0; i < s.recordCount(); ++i)
            if (s.state(i) != LocalSet::State::Unchanged) inScope.push_back(i);
    }

    const bool writes = !cls->readOnly && !cls->updateTable.isEmpty();
    if (writes) resolveIdentity(s);

    bool updated = false;
    // Deleted records are only marked during the loop and removed after it; removing them at once
    // would shift the indexes collected in inScope.
    std::vector<bool> purge(size_t(s.recordCount()), false);
    for (int i : inScope) {
        if (s.state(i) == LocalSet::State::Unchanged) continue;
        // A stored row changed in place goes from a copy and is kept as its changes afterwards,
        // so a send of many such rows never holds them all whole.
        const bool patched = s.isPatched(i);
        LocalSet::Record copy;
        if (patched) copy = s.record(i);
        LocalSet::Record& r = patched ? copy : s.edit(i);
        // Runs however the pass ends, by continue or break too, so the copy's new state always
        // gets back into the set.
        const auto settle = qScopeGuard([&] {
            if (patched) s.settle(i, std::move(copy));
        });
        if (r.state == LocalSet::State::Deleted && !r.stored) { // appended, then deleted: nothing to send
            purge[i] = true;
            continue;
        }
        // A class that writes nothing accepts the changes locally: the send stays true, with
        // written at 0.
        if (!writes) {
            if (r.state == LocalSet::State::Deleted) purge[i] = true;
            r.old = r.current;
            r.state = LocalSet::State::Unchanged;
            continue;
        }
        const LocalSet::State was = r.state;
        const Outcome o = sendRecord(s, r, overwrite, prepared);
        // Gone ends the send only without overwrite; Refused and Conflict end it either way.
        // Records after this one keep their pending state, while those already sent stay settled.
        if (o == Outcome::Refused || (o != Outcome::Sent && !overwrite) || o == Outcome::Conflict) {
            result.ok = false;
            break;
        }
        // Sent, or with overwrite a row deleted meanwhile: the change is through either way, but
        // nothing was written for it.
        if (o == Outcome::Gone) {
            ++result.gone;
        } else {
            ++result.written;
        }
        if (was == LocalSet::State::Deleted) {
            purge[i] = true;
        } else if (o == Outcome::Gone) {
            r.old = r.current;
            r.state = LocalSet::State::Unchanged;
        }
        // Reached only by records that went through, so a refused update does not by itself cause
        // the re-read below. Insertions and deletions do not count.
        updated = updated || was == LocalSet::State::Changed;
    }

    if (std::find(purge.begin(), purge.end(), true) != purge.end()) s.purge(purge);

    // Also runs after a send that stopped early; the re-read then replaces the records that were
    // not sent.
    switch (cls->reread) {
    case AdapterClass::Reread::AfterSend:
    case AdapterClass::Reread::AfterSendAndEachInsert:
        reread();
        break;
    case AdapterClass::Reread::AfterEachUpdate:
        if (updated) reread();
        break;
    case AdapterClass::Reread::Never:
        break;
    }
    return result;
}
