#pragma once

#include "config/result.h"
#include "platform/pumpdata.h"

#include <functional>
#include <memory>

class JobContext;

// Makes the pump component; tests put a component of their own in its place.
using PumpFactory = std::function<Result<std::unique_ptr<PumpData>>(const InstallSettings&)>;
Result<std::unique_ptr<PumpData>> makePumpData(const InstallSettings& settings);
// The component for a company's push; when it cannot be made its line and the "DLL kurulumu
// yapılmamış" notice are out.
Result<std::unique_ptr<PumpData>> openPumpData(JobContext& c, const QString& firma);
// An empty factory restores the ODBC component.
void setPumpFactory(PumpFactory factory);
