#pragma once

#include "jobs/credit/olk.h"

#include <QString>
#include <vector>

class Assistant;
class CreditState;

namespace credit {

struct CompanyRead {
    enum class Outcome { Ready, NotPetech, Failed };
    Outcome outcome = Outcome::Failed;
    CreditParams params;
    std::vector<OlkRow> olk;
};

// Reads one company (`database`; `firma` names it in activity lines) and the automation's accounts and sales, and
// builds the credit list. The company's sets stay open in the credit state for the push. Failures have been reported
// (message box or notice) when it returns Failed; the company then gets no push.
CompanyRead _gelen(Assistant& a, const QString& firma, const QString& database);

// Sum of `tutar` over the automation's sales whose vmid is `key`; 0 without any.
Decimal ptsatishesap(CreditState& s, long long key);

// The corrected balance of one account: reads its cheque and note movements into kceksenhar.
// Throws DbError when they cannot be read.
Decimal cksnhesap(Assistant& a, const CreditParams& p, long long key, const Decimal& balance);

} // namespace credit
