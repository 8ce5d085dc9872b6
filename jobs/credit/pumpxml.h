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
// Values are kept column by column, as an adapter keeps what it reads.
PumpTable pumpXmlToLocalSet(const QByteArray& xml, const QString& name);
