#pragma once

#include "jobs/systemtables.h"

// What the recalculation touches of the system tables: the settings row (its online flag) and the
// company list.
struct RecalcTables {
    RecalcTables(SystemTables& t) : vizedar(t.vizedar), firmalar(t.firmalar) {}
    std::unique_ptr<Adapter>& vizedar;
    std::unique_ptr<Adapter>& firmalar;
};
