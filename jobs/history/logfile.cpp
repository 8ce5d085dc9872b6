/*
 * Converts log entries to and from the text lines of the daily files. formatEntry and parseEntry
 * share one fixed layout, eight characters of time, a blank, a mark, a blank and the text, so they
 * must change together. A line holds only its time; the date comes from the file name and is
 * joined on again in readLogDay.
 */
#include "jobs/history/logfile.h"

#include <QFile>
#include <QRegularExpression>

QString logFileName(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".log");
}

QDate logFileDay(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})\\.log$"));
    const auto m = name.match(fileName);
    // The pattern checks the shape only; an impossible date such as 2026-02-30 matches but still
    // yields an invalid QDate.
    return m.hasMatch() ? QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd")) : QDate();
}

namespace {
QChar kindMark(Activity::Kind kind) {
    switch (kind) {
    case Activity::Kind::Warning:
        return QLatin1Char('~');
    case Activity::Kind::Error:
        return QLatin1Char('!');
    case Activity::Kind::Information:
        break;
    }
    return QLatin1Char('|');
}
} // namespace

QString formatEntry(const LogEntry& e) {
    // Milliseconds are dropped, so an entry read back carries whole seconds.
    const QString time = e.when.time().toString(QStringLiteral("HH:mm:ss"));
    if (e.jobEnd())
        return time + QStringLiteral(" # ") + e.job + QLatin1Char(' ') + QString::number(e.status) +
               (e.byCommand ? QStringLiteral(" --run") : QString());
    QString line = e.line;
    for (QChar& c : line)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return time + QLatin1Char(' ') + kindMark(e.kind) + QLatin1Char(' ') + line;
}

bool parseEntry(const QDate& day, const QString& text, LogEntry* out) {
    // Eleven characters is the prefix alone, so an activity line with empty text still passes. The
    // length test comes first to keep the indexing in range.
    if (text.size() < 11 || text[8] != QLatin1Char(' ') || text[10] != QLatin1Char(' ')) return false;
    const QTime time = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) return false;
    // Filled locally, so `out` is untouched when the line is refused.
    LogEntry e;
    e.when = QDateTime(day, time);
    QString rest = text.mid(11);
    if (text[9] == QLatin1Char('|') || text[9] == QLatin1Char('~') || text[9] == QLatin1Char('!')) {
        e.line = rest;
        e.kind = text[9] == QLatin1Char('!')   ? Activity::Kind::Error
                 : text[9] == QLatin1Char('~') ? Activity::Kind::Warning
                                               : Activity::Kind::Information;
    } else if (text[9] == QLatin1Char('#')) {
        static const QString command = QStringLiteral(" --run");
        // The suffix must go before the last blank is sought. `yedekle 3 --run` is cut to `yedekle
        // 3`, whose blank at 7 separates the job from status 3.
        e.byCommand = rest.endsWith(command);
        if (e.byCommand) rest.chop(command.size());
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
        bool ok = false;
        // With no blank, or one at position 0, there is no job name; `ok` stays false and the line
        // is refused.
        e.status = blank > 0 ? rest.mid(blank + 1).toInt(&ok) : 0;
        if (!ok) return false;
        e.job = rest.left(blank);
    } else {
        return false;
    }
    *out = e;
    return true;
}

std::vector<LogEntry> readLogDay(const QString& folder, const QDate& day) {
    std::vector<LogEntry> out;
    QFile f(folder + QLatin1Char('/') + logFileName(day));
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The line end closing the file leaves an empty last piece, which parseEntry refuses for its
    // length.
    for (const QByteArray& raw : lines) {
        LogEntry e;
        if (parseEntry(day, QString::fromUtf8(raw), &e)) out.push_back(e);
    }
    return out;
}

std::vector<LogEntry> readLogDays(const QString& folder, const QDate& today, int days) {
    std::vector<LogEntry> out;
    // For 7 days `back` runs from 6 to 0, giving oldest first. A count below 1 reads today only,
    // and a day without a file adds nothing.
    for (int back = std::max(days, 1) - 1; back >= 0; --back) {
        const std::vector<LogEntry> day = readLogDay(folder, today.addDays(-back));
        out.insert(out.end(), day.begin(), day.end());
    }
    return out;
}
