#pragma once

#include "config/result.h"
#include "jobs/credit/olk.h"

#include <QString>
#include <vector>

class JobContext;
struct CreditState;

namespace credit {

struct CompanyRead {
    CreditParams params;
    std::vector<OlkRow> olk; // empty when the automation is not Petech
};

// Reads one company (`database`; `firma` names it in activity lines) and the automation's accounts and sales, and
// builds the credit list. The company's sets stay open in `s` for the push. A failure has been reported (a message
// box per table, or the component's line and notice) when it is returned; the company then gets no push.
Result<CompanyRead> _gelen(JobContext& c, CreditState& s, const QString& firma, const QString& database);

// Sum of `tutar` over the automation's sales whose vmid is `key`; 0 without any.
Result<Decimal> ptsatishesap(CreditState& s, long long key);

// The corrected balance of one account: reads its cheque and note movements into kceksenhar.
// Fails with the box's text when they cannot be read.
Result<Decimal> cksnhesap(CreditState& s, const CreditParams& p, long long key, const Decimal& balance);

} // namespace credit
