#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One entry of the activity list. What a line means (kind, job, company) travels beside its text,
// so nothing has to guess it from the words; activityLine() writes it as the list shows it.
struct Activity {
    enum class Kind { Information, Warning, Error };
    // How the line shows its date before the text.
    enum class Stamp {
        None,     // the text alone
        Day,      // "[dd/mm/yyyy ] " + text
        DayTight, // "[dd/mm/yyyy] " + text
        DayTime,  // "[dd/mm/yyyy] [hh:mm:ss] " + text
        Labelled, // "[ " + label + " - dd/mm/yyyy ] " + text: a job's run-ending error line
    };

    Kind kind = Kind::Information;
    Stamp stamp = Stamp::None;
    QDateTime when;  // the date (and time) the stamp shows
    QString label;   // Labelled only, e.g. the scheduler's `tipp`, "FTP", "Entegre"
    QString text;    // after the stamp
    QString job;     // the job whose run made it; empty outside a run
    QString company; // the company (or its database) it is about, where there is one

    bool isError() const { return kind == Kind::Error; }
};

Q_DECLARE_METATYPE(Activity)

// The line as the activity list, the daily log and --run show it.
QString activityLine(const Activity& e);

// A line of the text alone.
Activity noteLine(Activity::Kind kind, const QString& text);
// "[dd/mm/yyyy ] " + text.
Activity dayLine(Activity::Kind kind, const QDateTime& when, const QString& text, const QString& company = {});
// "[dd/mm/yyyy] " + text.
Activity tightDayLine(Activity::Kind kind, const QDateTime& when, const QString& text);
// "[dd/mm/yyyy] [hh:mm:ss] " + company + text.
Activity timedLine(Activity::Kind kind, const QDateTime& when, const QString& company, const QString& text);
// "[ " + label + " - dd/mm/yyyy ] " + text, an error; the label is trimmed.
Activity labelledError(const QString& label, const QDateTime& when, const QString& text);
