#pragma once

#include "vcxler/decimal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class FieldKind { Text, Number, Logical, DateTime };

// Values appended one by one in blocks of 4096 that never move: no copying as a column grows, and
// at most one block partly empty.
template <class T> class Blocks {
public:
    static constexpr size_t shift = 12, block = size_t(1) << shift;
    Blocks() = default;
    Blocks(Blocks&&) noexcept = default;
    Blocks& operator=(Blocks&&) noexcept = default;
    Blocks(const Blocks& o) : used(o.used) {
        for (const auto& c : o.chunks) {
            chunks.push_back(std::make_unique<T[]>(block));
            std::copy(c.get(), c.get() + block, chunks.back().get());
        }
    }
    Blocks& operator=(const Blocks& o) {
        if (this != &o) *this = Blocks(o);
        return *this;
    }
    void push_back(const T& v) {
        if (used == block || chunks.empty()) {
            chunks.push_back(std::make_unique<T[]>(block));
            used = 0;
        }
        chunks.back()[used++] = v;
    }
    const T& operator[](size_t i) const { return chunks[i >> shift][i & (block - 1)]; }
    size_t count() const { return chunks.empty() ? 0 : (chunks.size() - 1) * block + used; }
    size_t bytes() const { return chunks.size() * block * sizeof(T); }
    void clear() {
        chunks.clear();
        chunks.shrink_to_fit();
        used = 0;
    }
    template <class F> void each(F f) const {
        const size_t n = count();
        for (size_t i = 0; i < n; ++i)
            f((*this)[i]);
    }

private:
    std::vector<std::unique_ptr<T[]>> chunks;
    size_t used = 0;
};

// One column of the records a fill read, typed and compact: numbers as 32- or 64-bit integers
// scaled by the column's scale (the exact Decimal for the whole column once a value needs more),
// text as UTF-8 in blocks of rows, date-times as milliseconds, nulls in a bitmap. Values come back
// as LocalSet hands them out: Decimal, QString, bool, QDateTime, or an invalid QVariant for null.
class StoreColumn {
public:
    explicit StoreColumn(FieldKind kind, int scale = 0);

    FieldKind kind() const { return fieldKind; }
    size_t size() const { return n; }

    void appendNull();
    // A value already of the column's kind (as LocalSet::convert gives it).
    void append(const QVariant& v);
    void appendInteger(long long v);
    void appendDecimal(const Decimal& d);
    // A number as the driver writes it ("-12.50", or "-12,50" under a locale with a decimal comma);
    // false when the text is not a number.
    bool appendNumberText(const char* text, size_t length);
    void appendText(const char16_t* text, size_t length);
    void appendText(const QString& text) {
        appendText(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    }
    void appendLogical(bool v);
    void appendDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
    void appendDateTime(const QDateTime& dt);
    // Gives back the spare room of the last block once the column is complete.
    void finish();

    QVariant value(size_t row) const;
    // A number of a number column without a QVariant (whose payload a Decimal does not fit);
    // none for null and for the other kinds.
    std::optional<Decimal> number(size_t row) const;
    bool isNull(size_t row) const { return (nulls[row >> 6] >> (row & 63)) & 1; }
    size_t bytes() const;

private:
    enum class Rep { Int32, Int64, Wide, Text, Flag, Stamp };
    static constexpr size_t textBlock = 4096; // rows per text block

    void pushNullBit(bool null) {
        if ((n & 63) == 0) nulls.push_back(0);
        nulls.back() |= uint64_t(null) << (n & 63);
        ++n;
    }
    void pushScaled(__int128 scaled);
    void widen(Rep to);

    FieldKind fieldKind;
    Rep rep;
    int scale;
    size_t n = 0;
    std::vector<uint64_t> nulls;
    Blocks<int32_t> i32;
    Blocks<int64_t> i64; // scaled numbers, or date-times
    std::deque<Decimal> wide;
    Blocks<uint8_t> flags;
    std::vector<std::string> blocks; // text of rows [k * textBlock, (k + 1) * textBlock)
    Blocks<uint32_t> ends;           // end of each row's text in its block
};

// The stored records of one set, column by column.
class ColumnStore {
public:
    ColumnStore() = default;
    explicit ColumnStore(std::vector<StoreColumn> columns) : cols(std::move(columns)) {}

    size_t rows() const { return cols.empty() ? extraRows : cols.front().size(); }
    int width() const { return int(cols.size()); }
    StoreColumn& column(int i) { return cols[size_t(i)]; }
    const StoreColumn& column(int i) const { return cols[size_t(i)]; }
    QVariant value(size_t row, int column) const { return cols[size_t(column)].value(row); }
    // A set without columns still counts its rows.
    void setRowsWithoutColumns(size_t count) { extraRows = count; }
    // A new column holding `blank` in every row.
    void addColumn(FieldKind kind, const QVariant& blank);
    void finish();
    size_t bytes() const;

private:
    std::vector<StoreColumn> cols;
    size_t extraRows = 0;
};
