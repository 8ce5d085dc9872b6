/*
 * Holds each column in a compact form and hands its values back as QVariant or Decimal. An append
 * adds one element to the array of the column's current representation and one null bit, so a row
 * number finds both. Numbers are integers scaled by the column's scale; when a value does not fit,
 * the whole column moves from 32 to 64 bits or to Decimal, and never back. Text is UTF-8 in blocks
 * of rows, located by end offsets. Columns of one ColumnStore must be filled to equal length,
 * since rows() asks only the first.
 */
#include "vcxler/columnstore.h"

#include <limits>

namespace {

constexpr long long msPerDay = 86400000LL;
// Marks a date-time that is invalid yet not null; value() tests for it before any day arithmetic.
constexpr int64_t invalidStamp = std::numeric_limits<int64_t>::min();

// Called with at most 18, as a larger scale makes the column Wide from the start. A mantissa below
// 10^18 times 10^18 stays below 10^36, well inside 128 bits.
__int128 pow10(int n) {
    __int128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Mantissa and places of a plain decimal text of at most 18 digits; false for anything else
// (blanks, exponents, longer numbers), which then goes the slow way through Decimal::parse.
// The point may be a comma: psqlODBC writes the decimal point of the process locale (tr_TR).
inline bool quickParse(const char* s, size_t len, long long& mantissa, int& places) {
    const char* p = s;
    const char* const e = s + len;
    if (p == e) return false;
    const bool neg = *p == '-';
    if (neg || *p == '+') ++p;
    unsigned long long m = 0;
    int digits = 0;
    const char* dot = nullptr;
    // A very long run of digits may wrap m, which unsigned arithmetic allows; the digit count
    // below then rejects the text.
    for (; p < e; ++p) {
        const unsigned d = unsigned(*p) - '0';
        if (d < 10) {
            m = m * 10 + d;
            ++digits;
        } else if ((*p == '.' || *p == ',') && !dot) {
            dot = p;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 18) return false;
    // "-12,50" gives mantissa -1250 and 2 places; "5." gives 5 and 0 places.
    places = dot ? int(e - dot - 1) : 0;
    mantissa = neg ? -(long long)m : (long long)m;
    return true;
}

// One UTF-16 unit takes at most three bytes, and a surrogate pair four for its two units, so 3 *
// len is enough room.
void appendUtf8(std::string& out, const char16_t* s, size_t len) {
    const size_t start = out.size();
    // Doubling keeps copying rare while a block grows; reserving just the size needed could move
    // the block for each text.
    if (out.capacity() < start + 3 * len) out.reserve(std::max(out.capacity() * 2, start + 3 * len));
    out.resize(start + 3 * len); // room for the longest form; cut to what was written
    char* o = out.data() + start;
    for (size_t i = 0; i < len; ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *o++ = char(c);
            continue;
        }
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the second unit is skipped.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; // a lone surrogate, as QString::toUtf8 writes it
        }
        if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *o++ = char(0xF0 | (c >> 18));
            *o++ = char(0x80 | ((c >> 12) & 0x3F));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *o++ = char(0x80 | (c & 0x3F));
    }
    out.resize(size_t(o - out.data()));
}

} // namespace

StoreColumn::StoreColumn(FieldKind kind, int scale) : fieldKind(kind), scale(scale < 0 ? 0 : scale) {
    switch (kind) {
    case FieldKind::Number:
        // The member is read, not the parameter, because only the member has a negative scale
        // raised to 0.
        rep = this->scale > 18 ? Rep::Wide : Rep::Int32;
        break;
    case FieldKind::Text:
        rep = Rep::Text;
        break;
    case FieldKind::Logical:
        rep = Rep::Flag;
        break;
    case FieldKind::DateTime:
        rep = Rep::Stamp;
        break;
    }
}

// Copies in row order, including the zeros held for null rows, so row numbers and null bits stay
// valid.
void StoreColumn::widen(Rep to) {
    if (rep == Rep::Int32 && to == Rep::Int64) {
        i32.each([this](int32_t v) { i64.push_back(v); });
    } else if (rep == Rep::Int32 && to == Rep::Wide) {
        i32.each([this](int32_t v) { wide.push_back(Decimal::fromParts(v, scale)); });
    } else if (rep == Rep::Int64 && to == Rep::Wide) {
        i64.each([this](int64_t v) { wide.push_back(Decimal::fromParts(v, scale)); });
    }
    i32.clear();
    // On the way to Int64, i64 holds the values just copied and must stay.
    if (to == Rep::Wide) i64.clear();
    rep = to;
}

void StoreColumn::pushScaled(__int128 v) {
    // The tests run in this order so that one value can widen twice: 2147483648 stops at Int64,
    // while 10^19 goes on to Wide.
    if (rep == Rep::Int32 && (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()))
        widen(Rep::Int64);
    if (rep == Rep::Int64 && (v < std::numeric_limits<int64_t>::min() || v > std::numeric_limits<int64_t>::max()))
        widen(Rep::Wide);
    switch (rep) {
    case Rep::Int32:
        i32.push_back(int32_t(v));
        break;
    case Rep::Int64:
        i64.push_back(int64_t(v));
        break;
    default:
        wide.push_back(Decimal::fromParts(v, scale));
        break;
    }
    pushNullBit(false);
}

// A null row still takes a placeholder in the value array; without it later rows would be read one
// place off.
void StoreColumn::appendNull() {
    switch (rep) {
    case Rep::Int32:
        i32.push_back(0);
        break;
    case Rep::Int64:
    case Rep::Stamp:
        i64.push_back(0);
        break;
    case Rep::Wide:
        wide.emplace_back();
        break;
    case Rep::Flag:
        flags.push_back(0);
        break;
    case Rep::Text:
        appendText(nullptr, 0);
        // appendText has already counted this row with a clear bit, hence n - 1.
        nulls.back() |= uint64_t(1) << ((n - 1) & 63);
        return;
    }
    pushNullBit(true);
}

void StoreColumn::appendInteger(long long v) {
    // Wide elements carry their own scale, so the integer is stored unscaled.
    if (rep == Rep::Wide) {
        wide.push_back(Decimal(v));
        pushNullBit(false);
        return;
    }
    pushScaled(__int128(v) * pow10(scale));
}

void StoreColumn::appendDecimal(const Decimal& d) {
    if (rep != Rep::Wide) {
        // Its exact text tells mantissa and places without reaching into Decimal.
        const QByteArray t = d.toString().toLatin1();
        long long m;
        int places;
        // At scale 2, 12.5 parses to 125 with 1 place and is stored as 1250.
        if (d.scale() <= scale && quickParse(t.constData(), size_t(t.size()), m, places) && places <= scale) {
            pushScaled(__int128(m) * pow10(scale - places));
            return;
        }
        // One value with too many places or digits moves the whole column: 1.234 at scale 2 does.
        widen(Rep::Wide);
    }
    wide.push_back(d);
    pushNullBit(false);
}

// On false nothing has been appended, so the row is still missing from this column.
bool StoreColumn::appendNumberText(const char* text, size_t length) {
    long long m;
    int places;
    if (rep != Rep::Wide && quickParse(text, length, m, places) && places <= scale) {
        const int up = scale - places;
        // Shortcut for values already at the column's scale that fit 32 bits; it skips the 128-bit
        // arithmetic.
        if (up == 0 && rep == Rep::Int32 && m >= std::numeric_limits<int32_t>::min() &&
            m <= std::numeric_limits<int32_t>::max()) {
            i32.push_back(int32_t(m));
            pushNullBit(false);
            return true;
        }
        pushScaled(__int128(m) * pow10(up));
        return true;
    }
    const auto d =
        Decimal::parse(QString::fromLatin1(text, qsizetype(length)).replace(QLatin1Char(','), QLatin1Char('.')));
    if (!d) return false;
    appendDecimal(*d);
    return true;
}

void StoreColumn::appendText(const char16_t* text, size_t length) {
    // n is the row about to be added. Null rows pass here too, so block k starts exactly at row k
    // * textBlock, which value() relies on. A finished block drops its spare room.
    if (n % textBlock == 0) {
        if (!blocks.empty()) blocks.back().shrink_to_fit();
        blocks.emplace_back();
    }
    std::string& b = blocks.back();
    appendUtf8(b, text, length);
    ends.push_back(uint32_t(b.size()));
    pushNullBit(false);
}

void StoreColumn::appendLogical(bool v) {
    flags.push_back(v ? 1 : 0);
    pushNullBit(false);
}

void StoreColumn::appendDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    const QDate d(year, month, day);
    if (!d.isValid()) {
        i64.push_back(invalidStamp);
    } else {
        i64.push_back(d.toJulianDay() * msPerDay + ((hour * 60LL + minute) * 60 + second) * 1000 + msec);
    }
    pushNullBit(false);
}

void StoreColumn::appendDateTime(const QDateTime& dt) {
    if (!dt.isValid()) {
        i64.push_back(invalidStamp);
        pushNullBit(false);
        return;
    }
    i64.push_back(dt.date().toJulianDay() * msPerDay + dt.time().msecsSinceStartOfDay());
    pushNullBit(false);
}

void StoreColumn::append(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        appendNull();
        return;
    }
    switch (fieldKind) {
    case FieldKind::Text:
        appendText(v.toString());
        break;
    case FieldKind::Number:
        appendDecimal(v.value<Decimal>());
        break;
    case FieldKind::Logical:
        appendLogical(v.toBool());
        break;
    case FieldKind::DateTime:
        appendDateTime(v.toDateTime());
        break;
    }
}

void StoreColumn::finish() {
    if (!blocks.empty()) blocks.back().shrink_to_fit();
    nulls.shrink_to_fit();
}

QVariant StoreColumn::value(size_t row) const {
    if (isNull(row)) return QVariant();
    switch (rep) {
    case Rep::Int32:
        return QVariant::fromValue(Decimal::fromParts(i32[row], scale));
    case Rep::Int64:
        return QVariant::fromValue(Decimal::fromParts(i64[row], scale));
    case Rep::Wide:
        return QVariant::fromValue(wide[row]);
    case Rep::Flag:
        return bool(flags[row]);
    case Rep::Stamp: {
        const int64_t v = i64[row];
        if (v == invalidStamp) return QDateTime();
        // Rounds down for stamps before day 0: -1 gives day -1 and 86399999 ms, where plain
        // division would give day 0 and a negative time.
        const int64_t day = v >= 0 ? v / msPerDay : (v - msPerDay + 1) / msPerDay;
        return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(v - day * msPerDay)));
    }
    case Rep::Text: {
        const std::string& b = blocks[row / textBlock];
        // Offsets restart in each block: row 4096 begins at 0, row 4097 at ends[4096].
        const uint32_t start = row % textBlock == 0 ? 0 : ends[row - 1];
        const uint32_t end = ends[row];
        if (end == start) return QStringLiteral(""); // empty, not null
        return QString::fromUtf8(b.data() + start, qsizetype(end - start));
    }
    }
    return {};
}

std::optional<Decimal> StoreColumn::number(size_t row) const {
    if (isNull(row)) return std::nullopt;
    switch (rep) {
    case Rep::Int32:
        return Decimal::fromParts(i32[row], scale);
    case Rep::Int64:
        return Decimal::fromParts(i64[row], scale);
    case Rep::Wide:
        return wide[row];
    // Date-times share i64 with numbers, but their Stamp representation brings them here.
    default:
        return std::nullopt;
    }
}

size_t StoreColumn::bytes() const {
    // Counts reserved room, not just used room, so finish() can lower the result.
    size_t total = nulls.capacity() * sizeof(uint64_t) + i32.bytes() + i64.bytes() + wide.size() * sizeof(Decimal) +
                   flags.bytes() + ends.bytes();
    for (const auto& b : blocks)
        total += b.capacity();
    return total;
}

void ColumnStore::addColumn(FieldKind kind, const QVariant& blank) {
    // Taken before the new column is added: in a set without columns the count comes from
    // extraRows, which rows() ignores once a column exists.
    const size_t count = rows();
    StoreColumn c(kind);
    for (size_t i = 0; i < count; ++i)
        c.append(blank);
    c.finish();
    cols.push_back(std::move(c));
}

void ColumnStore::finish() {
    for (auto& c : cols)
        c.finish();
}

size_t ColumnStore::bytes() const {
    size_t total = 0;
    for (const auto& c : cols)
        total += c.bytes();
    return total;
}
