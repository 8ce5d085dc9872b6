#pragma once

#include <QString>

// Settings of this installation, kept in one INI file in the installation folder.
struct InstallSettings {
    QString odbcDriver = QStringLiteral("SQL Server");
    // Drivers that take the port apart get "host,port" split into Server and Port.
    bool splitPort = false;
    // Further keywords the driver needs, appended to every ODBC connection text.
    QString odbcExtra;

    // Login of the pump component to the automation's database `pumpdata` (section [pump]: user,
    // and password as two hexadecimal digits per Windows-1254 byte, as the product's giris.ini
    // keeps it, so that any text stays one value). The password is never logged or shown.
    QString pumpUser;
    QString pumpPassword;
    // Names the unusable [pump] entry, never its value; empty when the login is usable.
    QString pumpError;

    static InstallSettings load(const QString& path);
};
