/*
 * Keeps copies of backup archives at a destination off the machine, working from a ledger of
 * entries. oweOffsite adds an entry, copyOffsite sends what is owed through one OffsiteDestination
 * and writes each outcome back, and retire then deletes old copies there. offsiteStandings sums
 * the same ledger up by database. Nothing but the ledger carries over from one pass to the next,
 * so each pass starts by reading it.
 */
#include "jobs/backup/offsite.h"

#include "jobs/activity.h"
#include "jobs/backup/offsitedestination.h"
#include "jobs/backup/offsiteledger.h"
#include "jobs/jobcontext.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <map>

namespace {
// "[dd/mm/yyyy ] " + text, about `database` where there is one.
void say(JobContext& c, Activity::Kind kind, const QString& text, const QString& database = {}) {
    c.activityLog().add(dayLine(kind, c.clock.now(), text, database));
}
constexpr auto Error = Activity::Kind::Error;
constexpr auto Information = Activity::Kind::Information;

bool configured(const JobContext& c) {
    return !c.install.offsite.target.trimmed().isEmpty();
}

// The day of a copy named as the backup run names its archives for `database`; invalid for any
// other name.
QDate dayOfCopy(const QString& name, const QString& database) {
    // For database "ABC", "ABC_2024_3_5.zip" gives 5 March 2024, while "ABC_X_2024_3_5.zip" gives
    // no day, so a company whose name begins with another's is not mixed up with it. An impossible
    // date such as 2024_13_1 fits the form but makes an invalid QDate, which retire skips as well.
    if (!name.startsWith(database + QLatin1Char('_'))) return {};
    static const QRegularExpression form(QStringLiteral("^(\\d{4})_(\\d{1,2})_(\\d{1,2})\\.zip$"));
    const QRegularExpressionMatch m = form.match(name.mid(database.size() + 1));
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// Copies there older than keep_days, newest keep_min of each company kept: only names of the
// backup run's form for that company, plain files, that this program copied there.
void retire(JobContext& c, OffsiteDestination& to, OffsiteLedger& ledger) {
    const int keepDays = c.install.offsite.keepDays;
    if (keepDays <= 0) return;
    // Read afresh, so the copies made earlier in this pass count among the newest ones kept.
    const Result<std::vector<OffsiteEntry>> all = ledger.entries();
    if (!all) return;
    const Result<QStringList> there = to.plainFiles();
    if (!there) {
        say(c, Error, QStringLiteral("Eski dış kopyalar silinemedi: ") + there.error().text);
        return;
    }
    const QDate today = c.clock.now().date();
    std::map<QString, std::vector<std::pair<QDate, OffsiteEntry>>> byDatabase;
    for (const OffsiteEntry& e : *all) {
        const QDate day = dayOfCopy(e.name, e.database);
        // An entry whose file is no longer at the destination must not count: it would fill one of
        // the keepMin places and let a copy that does exist be deleted in its stead.
        if (e.retired || !e.copiedAt.isValid() || !day.isValid() || !there->contains(e.name)) continue;
        byDatabase[e.database].emplace_back(day, e);
    }
    for (auto& [database, copies] : byDatabase) {
        std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // The newest keepMin copies are passed over whatever their age. With keepMin 2 and
        // keepDays 30, copies aged 1, 10, 40 and 50 days lose the last two, but copies aged 40, 50
        // and 60 lose only the oldest. A copy exactly keepDays old goes too.
        for (size_t i = size_t(std::max(0, c.install.offsite.keepMin)); i < copies.size(); ++i) {
            auto& [day, e] = copies[i];
            if (day.daysTo(today) < keepDays) continue;
            if (const Result<> gone = to.remove(e.name); !gone) {
                say(c, Error, database + QStringLiteral(" yedeğinin eski dış kopyası silinemedi: ") + gone.error().text,
                    database);
                continue;
            }
            // Set only after the removal succeeded; a copy that could not be removed stays
            // unretired and is tried again by a later pass.
            e.retired = true;
            (void)ledger.update(e);
            say(c, Information, database + QStringLiteral(" yedeğinin eski dış kopyası silindi: ") + e.name, database);
        }
    }
}
} // namespace

namespace {
void copyOne(JobContext& c, OffsiteDestination& destination, OffsiteLedger& ledger, const Result<>& opened,
             OffsiteEntry& e, bool& ok);
} // namespace

// Having no target counts as success, so the caller needs no check of its own.
Result<> oweOffsite(const JobContext& c, const QString& database, const QString& archive) {
    if (!configured(c)) return {};
    return OffsiteLedger(OffsiteLedger::fileOf(c.paths)).owe(database, archive, c.clock.now());
}

bool copyOffsite(JobContext& c) {
    if (!configured(c)) return true;
    OffsiteLedger ledger(OffsiteLedger::fileOf(c.paths));
    const Result<std::vector<OffsiteEntry>> all = ledger.entries();
    if (!all) {
        say(c, Error, QStringLiteral("Dış kopya yapılamadı: ") + all.error().text);
        return false;
    }
    std::vector<OffsiteEntry> owed;
    for (const OffsiteEntry& e : *all)
        if (e.owed()) owed.push_back(e);
    // With nothing owed the destination is still opened when keepDays is positive, because retire
    // has to look there.
    if (owed.empty() && c.install.offsite.keepDays <= 0) return true;

    Result<std::unique_ptr<OffsiteDestination>> to = offsiteDestination(c.install, c.paths);
    if (!to) {
        say(c, Error, QStringLiteral("Dış kopya yapılamadı: ") + to.error().text + QStringLiteral("."));
        // The time and reason go on each owed entry, which is where offsiteStandings finds a
        // failure.
        for (OffsiteEntry& e : owed) {
            e.lastTry = c.clock.now();
            e.error = to.error().text;
            (void)ledger.update(e);
        }
        return false;
    }
    OffsiteDestination& destination = **to;
    // A failed open does not end the pass: copyOne still runs for each owed entry, to note the
    // failure on it.
    const Result<> opened = destination.open();
    bool ok = opened.has_value();
    if (!opened) say(c, Error, QStringLiteral("Dış kopya yapılamadı: ") + opened.error().text);
    // Archives a backup owes while this pass runs are taken in it too.
    const auto key = [](const OffsiteEntry& e) {
        // owedSince is part of the key so that an archive owed again under the same name during
        // the pass counts as a new entry.
        return e.database + QLatin1Char('/') + e.name + QLatin1Char('/') + e.owedSince.toString(Qt::ISODate);
    };
    // A copy that fails can still be owed when the ledger is read again; without this set the same
    // entry would be added over and over and the loop might not end.
    QSet<QString> taken;
    for (const OffsiteEntry& e : owed)
        taken.insert(key(e));
    // Goes by index because the push_back below may move the vector's storage. The ledger is read
    // again only after the last entry: with three owed, after i = 2, and one found then makes the
    // size 4 and the loop goes on.
    for (std::size_t i = 0; i < owed.size(); ++i) {
        copyOne(c, destination, ledger, opened, owed[i], ok);
        if (i + 1 < owed.size() || !opened) continue;
        if (const Result<std::vector<OffsiteEntry>> now = ledger.entries(); now)
            for (const OffsiteEntry& later : *now)
                if (later.owed() && !taken.contains(key(later))) {
                    taken.insert(key(later));
                    owed.push_back(later);
                }
    }
    // Runs even when some copies failed, and its own failures do not change the result of the
    // pass.
    if (opened) retire(c, destination, ledger);
    return ok;
}

namespace {
// Tries one owed entry and records the outcome in `e` and the ledger. `ok` is only ever set to
// false here, so one failure holds for the whole pass.
void copyOne(JobContext& c, OffsiteDestination& destination, OffsiteLedger& ledger, const Result<>& opened,
             OffsiteEntry& e, bool& ok) {
    {
        e.lastTry = c.clock.now();
        // Starting from `opened` lets a failed open skip both the file check and the put, and land
        // in the failure branch with its own text.
        Result<> copied = opened;
        if (copied && !QFileInfo(e.archive).isFile()) {
            // Removed at home before it could be copied: nothing left to send.
            e.retired = true;
            e.error = e.archive + QStringLiteral(" artık yok");
            (void)ledger.update(e);
            say(c, Error, e.database + QStringLiteral(" yedeğinin dış kopyası alınamadı: ") + e.error, e.database);
            ok = false;
            return;
        }
        if (copied) copied = destination.put(e.archive, e.name);
        if (copied) {
            // Set only once put has succeeded; retire and offsiteStandings take a valid copiedAt
            // as proof of a copy.
            e.copiedAt = c.clock.now();
            e.error.clear();
            say(c, Information,
                e.database + QStringLiteral(" yedeğinin dış kopyası alındı: ") + destination.shown() + e.name,
                e.database);
        } else {
            e.error = copied.error().text;
            ok = false;
            // A failed open was already reported once by copyOffsite, so it is not repeated for
            // each archive.
            if (opened)
                say(c, Error, e.database + QStringLiteral(" yedeğinin dış kopyası alınamadı: ") + e.error, e.database);
        }
        // An outcome that could not be recorded fails the pass even when the archive itself
        // arrived.
        if (const Result<> noted = ledger.update(e); !noted) {
            say(c, Error, QStringLiteral("Dış kopya kaydı yazılamadı: ") + noted.error().text, e.database);
            ok = false;
        }
    }
}
} // namespace

Result<std::vector<OffsiteStanding>> offsiteStandings(const JobContext& c) {
    std::vector<OffsiteStanding> out;
    if (!configured(c)) return out;
    const Result<std::vector<OffsiteEntry>> all = OffsiteLedger(OffsiteLedger::fileOf(c.paths)).entries();
    if (!all) return std::unexpected(all.error());
    // The map gathers the entries of one database and also leaves the result sorted by database
    // name.
    std::map<QString, OffsiteStanding> by;
    for (const OffsiteEntry& e : *all) {
        OffsiteStanding& s = by[e.database];
        s.database = e.database;
        if (e.copiedAt.isValid() && (!s.lastCopy.isValid() || e.copiedAt > s.lastCopy)) s.lastCopy = e.copiedAt;
        if (e.owed()) {
            ++s.owed;
            // Only entries still owed can make a database failing, and the latest try supplies the
            // text: failures at 10:00 and 11:00 leave the 11:00 error. An entry not yet tried adds
            // to the count alone.
            if (e.lastTry.isValid() && !e.error.isEmpty() && (!s.lastFailure.isValid() || e.lastTry > s.lastFailure)) {
                s.lastFailure = e.lastTry;
                s.lastError = e.error;
            }
        }
    }
    for (auto& [database, s] : by)
        out.push_back(s);
    return out;
}

// The empty standing has no valid lastCopy, so atRisk is true for a database the ledger does not
// know.
OffsiteStanding offsiteStandingOf(const std::vector<OffsiteStanding>& all, const QString& database) {
    for (const OffsiteStanding& s : all)
        if (s.database == database) return s;
    OffsiteStanding none;
    none.database = database;
    return none;
}
