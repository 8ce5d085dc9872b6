/*
 * Makes the pump component through a replaceable factory, and reports a failed making before
 * handing the failure on.
 */
#include "jobs/credit/pumpfactory.h"

#include "jobs/credit/report.h"
#include "jobs/jobcontext.h"

// A function-local static is built on first use, so setPumpFactory works even during another
// file's static initialisation.
static PumpFactory& factorySlot() {
    static PumpFactory f;
    return f;
}

Result<std::unique_ptr<PumpData>> makePumpData(const InstallSettings& settings) {
    if (factorySlot()) return factorySlot()(settings);
    return createPumpData(settings);
}

Result<std::unique_ptr<PumpData>> openPumpData(JobContext& c, const QString& firma) {
    Result<std::unique_ptr<PumpData>> pump = makePumpData(c.install);
    if (!pump) return componentFailure(c, firma, pump.error());
    return pump;
}

void setPumpFactory(PumpFactory factory) {
    factorySlot() = std::move(factory);
}
