#pragma once

#include "config/credentials.h"
#include "config/installsettings.h"

#include <QList>
#include <QPair>
#include <QString>

// OLE DB form: keywords Provider, Password, Persist Security Info, User ID, Initial Catalog, Data Source.
QString oledbConnectionText(const Credentials& c, const QString& database);

// ODBC form: keywords Driver, Server, UID, PWD, Database.
QString odbcConnectionText(const Credentials& c, const QString& database, const QString& driver = QStringLiteral("SQL Server"));

// Quoting of one value, so that it always stays one value.
QString quoteOledbValue(const QString& value);
QString quoteOdbcValue(const QString& value);

// Splits an OLE DB text into its pairs, undoing the quoting.
QList<QPair<QString, QString>> parseOledbText(const QString& text);

// The text actually given to the ODBC driver manager for an OLE DB connection where there is no
// OLE DB: same server, login, password and database.
QString oledbToOdbc(const QString& oledbText, const InstallSettings& settings);

// The ODBC text adjusted for this installation's driver (name, split port, extra keywords).
QString odbcForDriver(const Credentials& c, const QString& database, const InstallSettings& settings);
