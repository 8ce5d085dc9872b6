/*
 * Builds activity entries and writes them out as display lines. Each builder fixes the stamp, and
 * activityLine later chooses the brackets, date and label by it. The builders leave the job empty;
 * ActivityLog::add fills it in from the thread's taps.
 */
#include "jobs/activity.h"

namespace {
// Capital MM is the month; mm would be minutes. An invalid date gives an empty string, leaving the
// brackets without one.
QString day(const QDateTime& when) {
    return when.date().toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// The company is not written from its own field, so it shows only where the text holds it.
QString activityLine(const Activity& e) {
    switch (e.stamp) {
    case Activity::Stamp::None:
        return e.text;
    case Activity::Stamp::Day:
        return QLatin1Char('[') + day(e.when) + QStringLiteral(" ] ") + e.text;
    case Activity::Stamp::DayTight:
        return QLatin1Char('[') + day(e.when) + QStringLiteral("] ") + e.text;
    case Activity::Stamp::DayTime:
        return QLatin1Char('[') + day(e.when) + QStringLiteral("] [") +
               e.when.time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") + e.text;
    case Activity::Stamp::Labelled:
        return QStringLiteral("[ ") + e.label + QStringLiteral(" - ") + day(e.when) + QStringLiteral(" ] ") + e.text;
    }
    // Reached only by a value outside the enum, as every stamp returns above.
    return e.text;
}

Activity noteLine(Activity::Kind kind, const QString& text) {
    // The null time is harmless, since Stamp::None never reads it. Designated initialisers must
    // keep the order of Activity's fields.
    return {
        .kind = kind, .stamp = Activity::Stamp::None, .when = {}, .label = {}, .text = text, .job = {}, .company = {}};
}

// The company is only stored beside the text here, while timedLine also puts it in front.
Activity dayLine(Activity::Kind kind, const QDateTime& when, const QString& text, const QString& company) {
    return {.kind = kind,
            .stamp = Activity::Stamp::Day,
            .when = when,
            .label = {},
            .text = text,
            .job = {},
            .company = company};
}

Activity tightDayLine(Activity::Kind kind, const QDateTime& when, const QString& text) {
    return {.kind = kind,
            .stamp = Activity::Stamp::DayTight,
            .when = when,
            .label = {},
            .text = text,
            .job = {},
            .company = {}};
}

// Company and text are joined without a separator, so the caller supplies the blank: "ABC" and "
// ok" give "ABC ok".
Activity timedLine(Activity::Kind kind, const QDateTime& when, const QString& company, const QString& text) {
    return {.kind = kind,
            .stamp = Activity::Stamp::DayTime,
            .when = when,
            .label = {},
            .text = company + text,
            .job = {},
            .company = company};
}

// Trimming keeps a padded label from widening the brackets: " FTP " shows as "[ FTP - ".
Activity labelledError(const QString& label, const QDateTime& when, const QString& text) {
    return {.kind = Activity::Kind::Error,
            .stamp = Activity::Stamp::Labelled,
            .when = when,
            .label = label.trimmed(),
            .text = text,
            .job = {},
            .company = {}};
}
