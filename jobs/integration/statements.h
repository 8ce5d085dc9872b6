#pragma once

#include <QString>
#include <QStringList>

// The texts the integration jobs send to ftpicerik; `?` marks a bound value.

// Lines dated from the first bound time to before the second.
QString linesOnDayStatement();
// Marked lines of the bound file name.
QString writtenNameStatement();
// Unmarked lines of the bound company and file name with that line number.
QString unmarkedLineStatement(long long sno);
// Marks the unmarked lines of the bound company and file name among the numbers.
QString markStatement(const QStringList& numbers);
// The company of the bound file name.
QString companyOfStatement();
// Every line not yet written.
QString unwrittenStatement();
