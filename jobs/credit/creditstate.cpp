/*
 * Empties the credit push's per-company state, by call or at destruction; release() may run
 * repeatedly, since resetting an empty pointer or optional does nothing.
 */
#include "jobs/credit/creditstate.h"

#include "vcxler/adapter.h"
#include "vcxler/connection.h"

CreditState::CreditState() = default;

CreditState::~CreditState() {
    release();
}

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
