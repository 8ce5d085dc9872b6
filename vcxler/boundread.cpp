#include "vcxler/boundread.h"

#include "base/executor.h"
#include "vcxler/dberror.h"
#include "vcxler/quitcancel.h"
#include "vcxler/serverquery.h"

#include <QSqlDriver>
#include <QTime>
#include <QVariant>

#ifdef _WIN32
#include <windows.h> // the Windows ODBC headers use its types
#endif
#include <sql.h>
#include <sqlext.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text is read as UTF-16");

namespace boundread {

namespace {

bool forced = false;
bool lastBound = false;

// Buffers of one rowset stay below this, whatever the width of a row.
constexpr size_t bufferBudget = 16u << 20;
// Wider text columns (and the long types) are read value by value.
constexpr SQLULEN widestText = 8000;

bool ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

class Statement {
public:
    explicit Statement(SQLHDBC dbc) {
        if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h))) h = SQL_NULL_HSTMT;
    }
    ~Statement() {
        if (h != SQL_NULL_HSTMT) {
            SQLFreeStmt(h, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, h);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    SQLHSTMT h = SQL_NULL_HSTMT;
};

enum class Bind { Text, Integer, NumberText, Logical, Stamp, Time };

struct Column {
    Bind bind;
    SQLSMALLINT cType;
    SQLLEN width;      // bytes of one element
    size_t dataAt = 0; // where its elements and their lengths lie in a rowset's buffers
    size_t lengthsAt = 0;
};

// One rowset into the store, column by column; false when the driver cut a value or a number
// does not parse (the value-by-value read then names it).
bool copyRowset(const std::vector<Column>& cols, const char* buffers, const std::vector<SQLULEN>& rows,
                std::vector<StoreColumn>& store) {
    for (size_t i = 0; i < cols.size(); ++i) {
        const Column& c = cols[i];
        StoreColumn& out = store[i];
        const char* data = buffers + c.dataAt;
        const SQLLEN* lengths = reinterpret_cast<const SQLLEN*>(buffers + c.lengthsAt);
        const size_t width = size_t(c.width);
        // Each kind its own loop over the rows.
        auto each = [&](auto put) {
            for (SQLULEN row : rows) {
                const SQLLEN len = lengths[row];
                if (len == SQL_NULL_DATA) {
                    out.appendNull();
                } else if (!put(data + width * row, len)) {
                    return false;
                }
            }
            return true;
        };
        bool ok = true;
        switch (c.bind) {
        case Bind::Text:
            ok = each([&](const char* p, SQLLEN len) {
                if (len < 0 || len > c.width - SQLLEN(sizeof(SQLWCHAR))) return false; // cut, or no total
                out.appendText(reinterpret_cast<const char16_t*>(p), size_t(len) / sizeof(SQLWCHAR));
                return true;
            });
            break;
        case Bind::NumberText:
            ok = each([&](const char* p, SQLLEN len) {
                return len >= 0 && len < c.width && out.appendNumberText(p, size_t(len));
            });
            break;
        case Bind::Integer:
            ok = each([&](const char* p, SQLLEN) {
                SQLBIGINT v;
                std::memcpy(&v, p, sizeof v);
                out.appendInteger(v);
                return true;
            });
            break;
        case Bind::Logical:
            ok = each([&](const char* p, SQLLEN) {
                out.appendLogical(*p != 0);
                return true;
            });
            break;
        case Bind::Stamp:
            ok = each([&](const char* p, SQLLEN) {
                SQL_TIMESTAMP_STRUCT t;
                std::memcpy(&t, p, sizeof t);
                out.appendDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second, int(t.fraction / 1000000));
                return true;
            });
            break;
        case Bind::Time:
            ok = each([&](const char* p, SQLLEN) {
                SQL_TIME_STRUCT t;
                std::memcpy(&t, p, sizeof t);
                out.appendText(QVariant(QTime(t.hour, t.minute, t.second)).toString());
                return true;
            });
            break;
        }
        if (!ok) return false;
    }
    return true;
}

SQLHDBC handleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver() || db.driverName() != QLatin1String("QODBC")) return SQL_NULL_HDBC;
    // Qt's ODBC driver hands out its connection handle as a SQLHANDLE (a void pointer).
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || v.metaType().sizeOf() != sizeof(SQLHDBC) ||
        (qstrcmp(v.typeName(), "SQLHANDLE") != 0 && qstrcmp(v.typeName(), "void*") != 0))
        return SQL_NULL_HDBC;
    return *static_cast<const SQLHDBC*>(v.constData());
}

// The field and its binding for a described column; false for a type read value by value.
bool plan(SQLSMALLINT type, SQLULEN size, SQLSMALLINT digits, LocalSet::Field& f, Column& c, int& scale) {
    scale = 0;
    switch (type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
        if (size == 0 || size > widestText) return false;
        f.kind = LocalSet::Kind::Text;
        c = {Bind::Text, SQL_C_WCHAR, SQLLEN((size + 1) * sizeof(SQLWCHAR))};
        return true;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        f.kind = LocalSet::Kind::Number;
        c = {Bind::Integer, SQL_C_SBIGINT, SQLLEN(sizeof(SQLBIGINT))};
        return true;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        f.kind = LocalSet::Kind::Number;
        scale = digits;
        // Sign, point and terminator besides the digits; a longer text shows as truncated.
        c = {Bind::NumberText, SQL_C_CHAR, SQLLEN(std::max<SQLULEN>(size, 38) + 4)};
        return true;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        f.kind = LocalSet::Kind::Number;
        c = {Bind::NumberText, SQL_C_CHAR, 64};
        return true;
    case SQL_BIT:
        f.kind = LocalSet::Kind::Logical;
        c = {Bind::Logical, SQL_C_BIT, 1};
        return true;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP:
        f.kind = LocalSet::Kind::DateTime;
        c = {Bind::Stamp, SQL_C_TYPE_TIMESTAMP, SQLLEN(sizeof(SQL_TIMESTAMP_STRUCT))};
        return true;
    case SQL_TYPE_TIME:
    case SQL_TIME:
        // Read as a time of day and kept as its text, as the value-by-value read does.
        f.kind = LocalSet::Kind::Text;
        c = {Bind::Time, SQL_C_TYPE_TIME, SQLLEN(sizeof(SQL_TIME_STRUCT))};
        return true;
    default:
        return false;
    }
}

// Copies rowsets into the store on a thread of its own, one at a time and in order. The thread
// starts with the second rowset, so a read of one rowset starts none.
class Copier {
public:
    Copier(const std::vector<Column>& cols, std::vector<StoreColumn>& store) : cols(cols), store(store) {}
    ~Copier() {
        {
            std::unique_lock<std::mutex> g(lock);
            changed.wait(g, [&] { return !busy; });
            stopping = true;
        }
        changed.notify_all();
        worker.wait();
    }
    Copier(const Copier&) = delete;
    Copier& operator=(const Copier&) = delete;

    // `rows` must stay as it is until finished() returns.
    void start(const char* buffers, const std::vector<SQLULEN>& rows) {
        if (!worker.valid()) {
            if (first) {
                first = false;
                copied = copyRowset(cols, buffers, rows, store);
                return;
            }
            worker = Executor::start(QStringLiteral("bound read"), [this](const StopToken&) { work(); });
        }
        {
            std::lock_guard<std::mutex> g(lock);
            jobBuffers = buffers;
            jobRows = &rows;
            busy = true;
        }
        changed.notify_all();
    }
    // Waits for the copy under way; false once any copy failed.
    bool finished() {
        std::unique_lock<std::mutex> g(lock);
        changed.wait(g, [&] { return !busy; });
        return copied;
    }

private:
    void work() {
        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            changed.wait(g, [&] { return busy || stopping; });
            if (!busy) return;
            g.unlock();
            const bool ok = copyRowset(cols, jobBuffers, *jobRows, store);
            g.lock();
            copied = copied && ok;
            busy = false;
            changed.notify_all();
        }
    }

    const std::vector<Column>& cols;
    std::vector<StoreColumn>& store;
    Task worker;
    std::mutex lock;
    std::condition_variable changed;
    const char* jobBuffers = nullptr;
    const std::vector<SQLULEN>* jobRows = nullptr;
    bool busy = false;
    bool stopping = false;
    bool first = true;
    bool copied = true;
};

} // namespace

void forceValueByValue(bool on) {
    forced = on;
}

bool valueByValueForced() {
    return forced;
}

bool lastReadBound() {
    return lastBound;
}

std::optional<Columns> read(const QSqlDatabase& db, const QString& command, int rowset) {
    lastBound = false;
    if (forced) return std::nullopt;
    const SQLHDBC dbc = handleOf(db);
    if (dbc == SQL_NULL_HDBC) return std::nullopt;
    Statement st(dbc);
    if (st.h == SQL_NULL_HSTMT) return std::nullopt;
    // A quit cancels the read, which then ends rather than be read again value by value.
    std::atomic<bool> cancelled{false};
    const auto cancel = cancelOnQuit(st.h, &cancelled);
    const auto refused = [&] {
        if (cancelled) throw DbError(0, QStringLiteral("program kapanıyor; okuma yarıda bırakıldı"));
        return std::nullopt;
    };
    const ServerQuery::Open open(db, command);

    // A driver without block cursors refuses the array size or changes it (01S02).
    if (!ok(SQLSetStmtAttr(st.h, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)))
        return refused();
    // NOLINTNEXTLINE(performance-no-int-to-ptr): ODBC takes an integer attribute as its pointer
    if (!ok(SQLSetStmtAttr(st.h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(rowset)), 0)))
        return refused();
    SQLULEN granted = 0;
    if (!ok(SQLGetStmtAttr(st.h, SQL_ATTR_ROW_ARRAY_SIZE, &granted, 0, nullptr)) || granted < 2) return refused();

    if (!ok(SQLExecDirectW(
            st.h,
            reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(command.utf16()))),
            SQLINTEGER(command.size()))))
        return refused();
    SQLSMALLINT n = 0;
    if (!ok(SQLNumResultCols(st.h, &n)) || n <= 0) return refused();

    Columns result;
    std::vector<Column> cols(static_cast<size_t>(n));
    std::vector<StoreColumn> store;
    store.reserve(size_t(n));
    size_t rowBytes = 0;
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(n); ++i) {
        SQLWCHAR name[512];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!ok(SQLDescribeColW(st.h, i, name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size, &digits,
                                &nullable)))
            return refused();
        LocalSet::Field f;
        f.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                    std::min<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
        int scale = 0;
        Column& c = cols[i - 1];
        if (!plan(type, size, digits, f, c, scale)) return refused();
        rowBytes += size_t(c.width) + sizeof(SQLLEN);
        store.emplace_back(f.kind, scale);
        result.fields.push_back(std::move(f));
    }

    // Two rowsets' buffers (see below) within the budget.
    SQLULEN rows = std::min<SQLULEN>(granted, std::max<size_t>(1, bufferBudget / 2 / std::max<size_t>(rowBytes, 1)));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): ODBC takes an integer attribute as its pointer
    if (rows != granted && !ok(SQLSetStmtAttr(st.h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)))
        return refused();

    // One block for the buffers of all columns, twice: the driver fetches into one half while the
    // rowset in the other is copied into the store on a second thread. The driver's own work per
    // cell is the larger part, so the copying costs no time of its own.
    size_t rowsetBytes = 0;
    for (Column& c : cols) {
        c.dataAt = rowsetBytes;
        rowsetBytes += (size_t(c.width) * rows + 7) & ~size_t(7);
        c.lengthsAt = rowsetBytes;
        rowsetBytes += sizeof(SQLLEN) * rows;
    }
    std::vector<SQLLEN> block(2 * ((rowsetBytes + sizeof(SQLLEN) - 1) / sizeof(SQLLEN)));
    char* const buffers = reinterpret_cast<char*>(block.data());
    rowsetBytes = block.size() / 2 * sizeof(SQLLEN);
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(rows);
    SQLLEN offset = 0;
    if (!ok(SQLSetStmtAttr(st.h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)) ||
        !ok(SQLSetStmtAttr(st.h, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0)))
        return refused();
    // Without an offset to the bound buffers every rowset is fetched and copied in turn.
    const bool twoHalves = ok(SQLSetStmtAttr(st.h, SQL_ATTR_ROW_BIND_OFFSET_PTR, &offset, 0));
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(n); ++i) {
        Column& c = cols[i];
        if (!ok(SQLBindCol(st.h, SQLUSMALLINT(i + 1), c.cType, buffers + c.dataAt, c.width,
                           reinterpret_cast<SQLLEN*>(buffers + c.lengthsAt))))
            return refused();
    }

    Copier copier(cols, store);
    std::vector<SQLULEN> present[2];
    for (int half = 0;; half ^= (twoHalves ? 1 : 0)) {
        offset = SQLLEN(half * rowsetBytes);
        const SQLRETURN r = SQLFetch(st.h);
        if (r == SQL_NO_DATA) break;
        if (!ok(r)) return refused();
        // The half fetched into was free: its last copy ended before the one before this fetch began.
        std::vector<SQLULEN>& rowsHere = present[half];
        rowsHere.clear();
        for (SQLULEN row = 0; row < fetched; ++row) {
            if (status[row] == SQL_ROW_ERROR) return refused();
            if (status[row] != SQL_ROW_NOROW) rowsHere.push_back(row);
        }
        if (!copier.finished()) return refused();
        if (twoHalves)
            copier.start(buffers + offset, rowsHere);
        else if (!copyRowset(cols, buffers, rowsHere, store))
            return refused();
    }
    if (!copier.finished()) return refused();
    result.store = std::make_shared<ColumnStore>(std::move(store));
    result.store->finish();
    lastBound = true;
    return result;
}

} // namespace boundread
