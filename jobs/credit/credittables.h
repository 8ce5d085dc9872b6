#pragma once

#include "jobs/systemtables.h"

// What the credit push touches of the system tables: the settings row (its interval) and the
// company list.
struct CreditTables {
    CreditTables(SystemTables& t) : vizedar(t.vizedar), firmalar(t.firmalar) {}
    std::unique_ptr<Adapter>& vizedar;
    std::unique_ptr<Adapter>& firmalar;
};
