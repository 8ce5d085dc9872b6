#pragma once

#include <QString>

// Settings of this installation, kept in one INI file in the installation folder.
struct InstallSettings {
    QString odbcDriver = QStringLiteral("SQL Server");
    // Drivers that take the port apart get "host,port" split into Server and Port.
    bool splitPort = false;
    // Further keywords the driver needs, appended to every ODBC connection text.
    QString odbcExtra;

    // The integration FTP server: its port, and how long a transfer may wait for a connection
    // and for any progress before it gives up, so a dead or silent server never hangs the program.
    quint16 ftpPort = 21;
    int ftpConnectTimeout = 15; // seconds
    int ftpStallTimeout = 60;   // seconds

    static InstallSettings load(const QString& path);
};
