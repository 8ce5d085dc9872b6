/*
 * Decides which events are mailed and puts them in the queue. The public calls build the text and
 * go through queue(), where MailQueue::take lets one message per key and time span pass before the
 * message is added. Reminders go through remind(), which compares the companies named with those
 * of the last call to find new ones. For the summary, the settings and the hour are tested in
 * dailyDue(), to be called before daily().
 */
#include "jobs/mail/mailnotifier.h"

#include "jobs/mail/failuremail.h"
#include "platform/clock.h"

#include <QRandomGenerator>

namespace {
constexpr qint64 hour = 3600;
constexpr qint64 day = 24 * 3600;
} // namespace

// s is kept by reference and must outlive the notifier; the station's name is read once, here.
MailNotifier::MailNotifier(const InstallSettings& s, MailQueue queue, Clock& clock, Lines lines)
    : s(s), q(std::move(queue)), clock(clock), lines(std::move(lines)), station(stationName(s)) {}

bool MailNotifier::active() const {
    return s.mail.configured() && s.mail.error.isEmpty();
}

bool MailNotifier::queue(const QString& key, qint64 seconds, const QString& subject, const QString& body) {
    const QDateTime now = clock.now();
    if (!q.take(key, now, seconds)) return false;
    const MailMessage m{.from = s.mail.from,
                        .to = s.mail.to,
                        .subject = subject,
                        .body = body,
                        .date = now,
                        .messageId = QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('.') +
                                     QString::number(QRandomGenerator::global()->generate64(), 16) +
                                     QStringLiteral("@ruradiz")};
    const Result<> added = q.add(m, key, now);
    if (added) return true;
    if (lines)
        lines(dayLine(Activity::Kind::Error, now, QStringLiteral("Posta kuyruğa yazılamadı: ") + added.error().text));
    return false;
}

bool MailNotifier::runEnded(const QString& job, int status, const QStringList& errorLines,
                            const std::vector<CompanyBackup>& companies) {
    if (!active()) return false;
    const QDateTime now = clock.now();
    if (status != 0)
        return queue(job, hour, failureSubject(station, job), failureBody(station, job, errorLines, companies, now));
    if (s.mail.on != InstallSettings::Mail::When::Always) return false;
    QStringList body{QStringLiteral("%1 sunucusunda %2 işi %3 tarihinde tamamlandı.")
                         .arg(station, job, now.toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                     QString(), QStringLiteral("Son iyi yedekler:")};
    body << backupLines(companies, now.date()) << QString()
         << QStringLiteral("Ayrıntılar için sunucuda: ruradiz --history");
    // The key differs from that of a failure, so a success at 10:00 does not hold back the failure
    // of the same job at 10:20.
    return queue(job + QStringLiteral(":ok"), hour,
                 QStringLiteral("Ruradiz: ") + station + QStringLiteral(" – ") + job + QStringLiteral(" tamamlandı"),
                 body.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

bool MailNotifier::remind(const QString& key, QStringList& known, const QStringList& names, const QString& job,
                          const QStringList& lines, const std::vector<CompanyBackup>& companies) {
    // Cleared even while mail is inactive: a company that falls behind again later counts as new
    // and is not held to the daily limit.
    if (names.isEmpty()) {
        known.clear();
        return false;
    }
    if (!active()) return false;
    bool joined = false;
    for (const QString& n : names)
        joined |= !known.contains(n);
    // Replaced, not merged: after A and B, a call with A alone is no news, and B counts as new
    // when it returns.
    known = names;
    // Once a day, or at once when another company joins.
    return queue(key, joined ? 0 : day, failureSubject(station, job),
                 failureBody(station, job, lines, companies, clock.now()));
}

bool MailNotifier::backupsTooOld(const QStringList& names, const std::vector<CompanyBackup>& companies) {
    QStringList lines;
    for (const QString& n : names)
        lines << QStringLiteral("%1: son iyi yedek %2 günden eski").arg(n).arg(s.warnAfterDays);
    return remind(QStringLiteral("yedek-eski"), oldKnown, names, QStringLiteral("yedekle"), lines, companies);
}

bool MailNotifier::offsiteAtRisk(const QStringList& names, const QStringList& lines,
                                 const std::vector<CompanyBackup>& companies) {
    return remind(QStringLiteral("dis-kopya"), offsiteKnown, names, QStringLiteral("offsite"), lines, companies);
}

bool MailNotifier::dailyDue() const {
    if (!active() || !s.mail.daily.isValid()) return false;
    const QDateTime now = clock.now();
    if (now.time() < s.mail.daily) return false;
    const QDateTime last = q.taken(QStringLiteral("günlük"));
    // The last test covers a clock set back: a note from later today than now does not hold the
    // summary up.
    return !last.isValid() || last.date() != now.date() || last > now;
}

bool MailNotifier::daily(const QString& text) {
    const QDateTime now = clock.now();
    // The minute of today's summary: a second one the same day never passes take().
    const qint64 sinceMidnight = now.time().msecsSinceStartOfDay() / 1000 + 1;
    // At 08:00:00 the span is 28801 seconds: a note from 00:00:00 today is 28800 seconds old and
    // blocks, one from 08:00:00 yesterday is 86400 seconds old and passes.
    return queue(QStringLiteral("günlük"), sinceMidnight,
                 QStringLiteral("Ruradiz: ") + station + QStringLiteral(" – günlük durum, ") +
                     now.toString(QStringLiteral("dd/MM/yyyy")),
                 text);
}
