#pragma once

#include "config/credentials.h"
#include "config/installsettings.h"

#include <QString>

// OLE DB form: keywords Provider, Password, Persist Security Info, User ID, Initial Catalog, Data Source.
QString oledbConnectionText(const Credentials& c, const QString& database);

// ODBC form: keywords Driver, Server, UID, PWD, Database.
QString odbcConnectionText(const Credentials& c, const QString& database,
                           const QString& driver = QStringLiteral("SQL Server"));

// Quoting of one value, so that it always stays one value.
QString quoteOledbValue(const QString& value);
QString quoteOdbcValue(const QString& value);

// The text given to the ODBC driver manager, adjusted for this installation's driver (name, split
// port, extra keywords). Where there is no OLE DB, adapter connections use it too, with the same
// server, login, password and database as their OLE DB text.
QString odbcForDriver(const Credentials& c, const QString& database, const InstallSettings& settings);

// The company database name: trimmed firma, "_", the year as a plain integer.
QString companyDatabase(const QString& firma, long long year);
