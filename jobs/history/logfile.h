#pragma once

#include "jobs/activity.h"
#include <QDate>
#include <QDateTime>

#include <QString>
#include <vector>

// The daily history files TervanVizedar/log/yyyy-MM-dd.log: UTF-8, one entry a line. An activity
// line is kept as "hh:mm:ss | line" (information), "hh:mm:ss ~ line" (a warning) or
// "hh:mm:ss ! line" (an error); the end of a job as "hh:mm:ss # job status", with " --run" after it
// when the command line started the job rather than a timer or a schedule. Files written before
// lines kept their kind hold only "|": their lines read as information, their job ends as written.
struct LogEntry {
    QDateTime when;
    QString line;                                      // the activity line; empty for a job's end
    QString job;                                       // the job that ended; empty for an activity line
    int status = 0;                                    // its exit status: 0 ran, 3 ended with an error
    bool byCommand = false;                            // a --run
    Activity::Kind kind = Activity::Kind::Information; // of the activity line
    bool jobEnd() const { return !job.isEmpty(); }
};

QString logFileName(const QDate& day);
// The entry as written into the day's file, without its line end. Line breaks inside a line
// become blanks, so that every entry stays one line.
QString formatEntry(const LogEntry& e);
// False for a line that is no entry (a torn last line, a line written by hand).
bool parseEntry(const QDate& day, const QString& text, LogEntry* out);

// The entries of one day's file in `folder`, in file order; none when it is missing.
std::vector<LogEntry> readLogDay(const QString& folder, const QDate& day);
// The entries of the `days` days up to and including `today`, oldest first.
std::vector<LogEntry> readLogDays(const QString& folder, const QDate& today, int days);
// The date of a day's file name, invalid for any other name.
QDate logFileDay(const QString& fileName);
