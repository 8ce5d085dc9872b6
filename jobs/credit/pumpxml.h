#pragma once

#include "vcxler/localset.h"

#include <QString>
#include <memory>

// Turns the pump component's XML answer (form in platform/pumpdata.h) into a local table named
// `name` whose fields carry the selected columns' names, one record per row, also without rows.
struct PumpTable {
    std::unique_ptr<LocalSet> set; // null on error
    QString error;
};
PumpTable pumpXmlToLocalSet(const QString& xml, const QString& name);
