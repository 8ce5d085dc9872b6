#pragma once

#include "vcxler/columnstore.h"
#include "vcxler/localset.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// Reads a whole result with column-wise bound arrays over the connection's own ODBC handle, a
// rowset at a time, straight into a column store. Only ODBC 3 calls that SQL Server's drivers
// support too. When the driver refuses bound arrays, or the result holds a column this read does
// not bind (long text, binary), nothing is returned and the caller reads value by value; so a
// failing statement is reported by that read too, with the server's number and message.
namespace boundread {

// The fields of the result and its values, column by column.
struct Columns {
    std::vector<LocalSet::Field> fields;
    std::shared_ptr<ColumnStore> store;
};

constexpr int defaultRowset = 1000;

std::optional<Columns> read(const QSqlDatabase& db, const QString& command, int rowset = defaultRowset);

// For tests and measurements: refuse bound arrays as a driver without them does.
void forceValueByValue(bool on);
bool valueByValueForced();
// Whether the last read in this process went through bound arrays.
bool lastReadBound();

} // namespace boundread
