#pragma once

#include "jobs/systemtables.h"

// What the integration touches of the system tables: the system connection (its own statements
// on the integration lines), the settings row, the transfer records and the FTP settings.
struct IntegrationTables {
    IntegrationTables(SystemTables& t)
        : aconn(t.aconn), vizedar(t.vizedar), ftpbilgi(t.ftpbilgi), ftpparam(t.ftpparam) {}
    std::unique_ptr<Connection>& aconn;
    std::unique_ptr<Adapter>& vizedar;
    std::unique_ptr<Adapter>& ftpbilgi;
    std::unique_ptr<Adapter>& ftpparam;
};
