#pragma once

class Assistant;

// The recalculation run: every current-year company marked in the company list gets its stock
// and account balances reset and rebuilt. An early end is thrown as DbError for the scheduler
// tick to report; the online flag a turn cleared is set again first.
bool dguncellestir(Assistant& a);
