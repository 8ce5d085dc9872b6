#pragma once

#include "tests/support/station.h"

#include <QHash>
#include <QString>
#include <memory>

// The keywords of an ODBC connection text (DRIVER=...;SERVER=...;UID=...;PWD=...), names upper
// case, braces taken off a {value}; throws std::invalid_argument when DRIVER, SERVER, UID or PWD
// is missing.
QHash<QString, QString> parseConnectionText(const QString& text);

// The tests' server as a real SQL Server: the product's databases tervansys and pumpdata (and the
// tests' companies) are made on it from vcxler/schema/mssql with the Turkish_CI_AS collation, and
// the product's settings files under a temporary root point at it. A database of those names that
// the lane did not make itself (it marks its own with a table ruradiz_test_lane) is never dropped:
// the start fails instead. Backups are written by the server into RURADIZ_SQLSERVER_BACKUPS, a
// folder both the server and the tests reach under that path (the root's yedek/ when unset).
std::unique_ptr<Station> makeSqlServerStation(const QString& connectionText);
