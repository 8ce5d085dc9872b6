#pragma once

#include "config/result.h"
#include "vcxler/decimal.h"

#include <QDate>
#include <QString>

// The texts sent to the pump automation on the component path.

// Rounded to two decimals, exactly two decimals, a point, a leading minus when negative, no
// separators (the picture "9999999999.99"). Fails when more than ten digits stand before the
// point: such a number is never written cut or widened.
Result<QString> amountPicture(const Decimal& v);

QString accountsStatement();
// The clause of an account's cheque and bill movements.
QString movementsClause(long long key);
// The clause of the open-account sales the push has not yet passed on.
QString openSalesClause();
// The sales to current accounts after shift `n` of day `d`.
QString salesStatement(const QDate& d, long long n);
// Fails when the limit or the balance does not fit the picture.
Result<QString> pushStatement(const Decimal& limit, const Decimal& balance, long long key);
