#include "jobs/credit/creditstate.h"

#include "jobs/assistant.h"
#include "jobs/credit/report.h"

void CreditState::release() {
    for (auto* slot :
         {&Gparam, &kslceksen, &crliste, &cari, &kposveresiye, &v_liste, &kceksenhar, &ptsayacac, &ad_cari})
        slot->reset();
    ptsayacacSet.reset();
    ad_cariSet.reset();
    salesByKey.reset();
    paperByReference.reset();
    limitByKey.reset();
    lfconn.reset();
    company.reset();
}

CreditState& creditState(Assistant& a) {
    auto* s = a.findChild<CreditState*>(QString(), Qt::FindDirectChildrenOnly);
    return s ? *s : *new CreditState(&a);
}

static PumpFactory& factorySlot() {
    static PumpFactory f;
    return f;
}

std::unique_ptr<PumpData> makePumpData(const InstallSettings& settings, QString* error) {
    if (factorySlot()) return factorySlot()(settings, error);
    return createPumpData(settings, error);
}

std::unique_ptr<PumpData> openPumpData(Assistant& a, const QString& firma) {
    QString why;
    std::unique_ptr<PumpData> pump = makePumpData(a.install, &why);
    if (!pump) {
        creditLine(a, firma, QStringLiteral(" Kredi Bakiye: ") + why);
        dllNotice(a);
    }
    return pump;
}

void setPumpFactory(PumpFactory factory) {
    factorySlot() = std::move(factory);
}
