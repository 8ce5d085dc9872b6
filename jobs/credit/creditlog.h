#pragma once

#include "config/result.h"
#include "platform/paths.h"
#include "vcxler/decimal.h"

#include <QDateTime>
#include <QString>

// The credit log: one file per day, one line per pushed customer.

// "C:\TERVANSQL\LOG\" + ddmmyyyy + ".log" under the root.
QString creditLogFile(const Paths& paths, const QDate& day);

enum class StampOrder { DayFirst, MonthFirst }; // component path, direct path
// dd/mm/yyyy (or mm/dd/yyyy) hh:mm:ss AM|PM on the 12-hour clock.
QString creditLogStamp(const QDateTime& t, StampOrder order);
// stamp-kod-unvan-balance rounded to a whole number, halves away from zero, with CR LF.
QString creditLogLine(const QString& stamp, const QString& kod, const QString& unvan, const Decimal& balance);

// Appends in Windows-1254, making the folder when missing. Fails when the line could not be
// written whole; a part written is cut back.
Result<> appendCreditLog(const QString& file, const QString& line);

// Where a log file stood before lines were appended, so they can be taken back when what they
// name did not happen after all.
class CreditLogMark {
public:
    explicit CreditLogMark(const QString& file);
    void restore() const;

private:
    QString file;
    bool existed = false;
    qint64 size = 0;
};
