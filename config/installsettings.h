#pragma once

#include <QString>

// Settings of this installation, kept in one INI file in the installation folder.
struct InstallSettings {
    QString odbcDriver = QStringLiteral("SQL Server");
    // Drivers that take the port apart get "host,port" split into Server and Port.
    bool splitPort = false;
    // Further keywords the driver needs, appended to every ODBC connection text.
    QString odbcExtra;
    // Seconds after which a message box nobody confirms closes by itself ([ui] message_timeout):
    // the server is unattended at night, and a box must not hold a job's timer for days.
    int messageTimeoutSeconds = 600;

    static InstallSettings load(const QString& path);
};
