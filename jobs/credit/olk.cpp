/*
 * Pure balance arithmetic for the credit list: the account balance comes back rounded to two
 * decimals, the corrected one exactly as computed.
 */
#include "jobs/credit/olk.h"

Decimal accountBalance(const Decimal& tborc, const Decimal& dbborc, const Decimal& psatis, const Decimal& talacak,
                       const Decimal& dbalacak) {
    return ((tborc + dbborc + psatis) - (talacak + dbalacak)).rounded(2);
}

Decimal correctedBalance(const Decimal& balance, const Decimal& limit, const Decimal& percent, const Decimal& papers) {
    return balance - limit * percent / Decimal(100) + papers;
}
