/*
 * Sends the zip archives of the export folder to an FTP server and fetches the answers to them.
 * Both directions share one frame: windowTick, driven by a timer, or windowRun, driven by a
 * command, reads ftpparam, tests the busy flags and calls the pass held in a Window. uploadPass
 * stores an ftpbilgi row with drm false for an archive whose source the integration lines know,
 * and only then deletes the files. downloadPass takes the rows still at drm false as its work list
 * and sets drm to true once an answer has arrived.
 */
#include "jobs/integration/ftpwindows.h"

#include "base/executor.h"
#include "jobs/history/interrupted.h"
#include "jobs/integration/integrationstate.h"
#include "jobs/integration/integrationtables.h"
#include "jobs/integration/names.h"
#include "jobs/integration/refusals.h"
#include "jobs/integration/statements.h"
#include "jobs/integration/systemrows.h"
#include "jobs/integration/transfer.h"
#include "jobs/jobcontext.h"
#include "jobs/jobtimer.h"
#include "platform/archiver.h"
#include "vcxler/adapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

// Plain text order equals time order only while both sides are zero-padded HH:mm:ss: "08:30:00" <
// "09:00:00" holds, but a start written "9:00:00" would sort after "10:00:00".
bool beforeWindow(const QString& now, const QString& start) {
    return now < start;
}
bool beforeWindowEnd(const QString& now, const QString& end) {
    // The end itself is outside the window: with an end of 18:00:00, 17:59:59 still passes and
    // 18:00:00 does not.
    return now < end;
}

namespace {

// The FTP settings row's login, and its folder `field` as a folder of this machine (empty when
// it is no full path).
struct Settings {
    FtpLogin login;
    // folderText keeps the setting as typed for the error line; folder is what the passes work
    // with.
    QString folderText, folder;
};

// Reads the current row of `p`, so the caller must have positioned the set. `field` is the column
// that separates the directions, "export" or "import"; the login columns are the same for both.
Result<Settings> settingsOf(const JobContext& c, const LocalSet& p, const QString& field) {
    return dataStep([&] {
        Settings s{ftpLogin(c, p.text(QStringLiteral("sunucu")), p.text(QStringLiteral("kullanici")),
                            p.text(QStringLiteral("sifre"))),
                   p.text(field),
                   {}};
        s.folder = c.paths.settingFolder(s.folderText);
        return s;
    });
}

Result<bool> settingsMissing(const LocalSet& p) {
    // Only the server and the user are required; an empty sifre does not count as missing.
    return dataStep(
        [&] { return p.text(QStringLiteral("sunucu")).isEmpty() || p.text(QStringLiteral("kullanici")).isEmpty(); });
}

// The archive's source as named by its archive, and the file it holds when that lies beside it
// under the archive's own name with another extension.
bool removeSources(const QString& archivePath, const QString& source) {
    // The source goes on the list whatever the archive holds. For A.zip holding A.txt, A.txt
    // beside it is added too; a held B.txt is not, since its base name differs, nor is a held
    // A.zip, which would be the archive itself.
    QStringList sources{source};
    const QFileInfo archive(archivePath);
    for (const QString& held : archivedNames(archivePath)) {
        const QFileInfo f(archive.dir(), held);
        if (isPlainFileName(held) && f.completeBaseName() == archive.completeBaseName() && f.suffix().size() == 3 &&
            held.compare(archive.fileName(), Qt::CaseInsensitive) != 0)
            sources << f.filePath();
    }
    // A file already gone counts as removed, so a pass repeated after a partial deletion can
    // finish. The same path listed twice is harmless for the same reason. The first file that
    // cannot be removed stops the loop.
    for (const QString& s : sources)
        if (QFileInfo::exists(s) && !QFile::remove(s)) return false;
    return true;
}

// The company of the integration lines of a source file, asked of the system database: the
// writer does not re-read the whole table into the local set, so that set may not know the file.
Result<std::optional<QString>> companyOf(const IntegrationTables& t, const QString& sourceName) {
    const Result<QSqlDatabase> db = systemDb(t);
    if (!db) return std::unexpected(db.error());
    Result<ServerQuery> q = forwardQuery(*db, companyOfStatement(), {sourceName});
    if (!q) return std::unexpected(q.error());
    // No row is an answer, not an error: the empty optional tells recorded() that no integration
    // line names this file.
    if (!q->next()) return std::nullopt;
    return q->value(0).toString().trimmed();
}

// An unanswered row for the archive already stands (a pass that sent it could not delete it).
Result<bool> alreadyRecorded(const IntegrationTables& t, const QString& archive) {
    const Result<LocalSet*> rows = heldRows(t.ftpbilgi.get(), "ftpbilgi");
    if (!rows) return std::unexpected(rows.error());
    return dataStep([&] {
        LocalSet& r = **rows;
        // Only rows with drm false count, so a name that was sent and answered earlier gets a new
        // row when it is sent again.
        for (r.first(); !r.eof(); r.next())
            if (!r.logical(QStringLiteral("drm")) && r.text(QStringLiteral("gidendsy")) == archive) return true;
        return false;
    });
}

Result<> recordUpload(const JobContext& c, const IntegrationTables& t, const QString& firma, const QString& archive) {
    const Result<LocalSet*> rows = heldRows(t.ftpbilgi.get(), "ftpbilgi");
    if (!rows) return std::unexpected(rows.error());
    const Result<> filled = dataStep([&] {
        LocalSet& r = **rows;
        r.append();
        r.setValue(QStringLiteral("firma"), firma);
        r.setValue(QStringLiteral("gidentrh"), c.clock.now());
        r.setValue(QStringLiteral("gidendsy"), archive);
        // drm false makes this row part of the work list that unanswered() builds for the download
        // pass.
        r.setValue(QStringLiteral("drm"), QVariant(false));
    });
    if (!filled) return filled;
    return sendCurrent(*t.ftpbilgi, QString());
}

// Records the sent archive when integration lines name its source; a refusal gives its line.
Outcome recorded(JobContext& c, const IntegrationTables& t, const QString& name, const QString& source) {
    const Result<std::optional<QString>> firma = companyOf(t, QFileInfo(source).fileName());
    if (!firma) return std::unexpected(firma.error());
    // A file that no integration line names is sent without a record. Ran lets uploadPass go on to
    // delete it, and no answer will be asked for.
    if (!*firma) return Outcome::Ran;
    const Result<bool> already = alreadyRecorded(t, name);
    if (!already) return std::unexpected(already.error());
    if (*already) return Outcome::Ran;
    const Result<> stored = recordUpload(c, t, **firma, name);
    if (stored) return Outcome::Ran;
    // An EndRun failure goes up and stops the whole pass. Another refusal costs only this archive:
    // its line is given here and the files stay in the folder.
    if (stored.error().then == Failure::Then::EndRun) return std::unexpected(stored.error());
    c.activityLog().add(
        ftpErrorLine(c, name + QStringLiteral(" için ftpbilgi kaydı yazılamadı: ") + stored.error().text));
    return Outcome::FailedAndReported;
}

Outcome uploadPass(JobContext& c, const IntegrationTables& t, IntegrationState& s) {
    // The held rows are enough here, because windowTick and windowRun both re-read ftpparam just
    // before they call the pass.
    const Result<LocalSet*> p = heldRows(t.ftpparam.get(), "ftpparam");
    if (!p) return std::unexpected(p.error());
    const Result<Settings> settings = settingsOf(c, **p, QStringLiteral("export"));
    if (!settings) return std::unexpected(settings.error());
    // An empty or relative folder would send whatever lies in the working folder.
    const QString& folder = settings->folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        c.activityLog().add(noteLine(Activity::Kind::Error, QStringLiteral("CSV dosyaları hedef klasörü hatalı..!")));
        return Outcome::FailedAndReported;
    }
    bool ok = true;
    // Archives go out in name order. The list is taken once, so one that appears during the pass
    // waits for the next.
    const QStringList archives = QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    // A pass cut off while it sends is recorded at the next start.
    std::optional<RunMark> mark;
    // An idle pass leaves no mark. The mark lives outside the loop so that it covers every archive
    // until the function returns.
    if (!archives.isEmpty()) mark.emplace(c, QStringLiteral("export"));
    for (const QString& name : archives) {
        // A quit of the program ends the pass between archives; the rest wait for the next start.
        if (Executor::quitting()) {
            c.add(noteLine(Activity::Kind::Warning,
                           QStringLiteral("Program kapanıyor; kalan dosyalar sonraki açılışta gönderilecek.")));
            return Outcome::FailedAndReported;
        }
        // Joined without a separator, so the folder must already end in one.
        const QString path = folder + name;
        if (!isPlainFileName(name)) {
            // The prefix of the key keeps the reasons apart: "send:" and "delete:" lines about the
            // same file do not silence each other.
            lineOnce(c, s, QStringLiteral("send:") + name,
                     noteLine(Activity::Kind::Error,
                              QStringLiteral("\"") + name + QStringLiteral("\" dosya adı geçersiz; gönderilmedi.")));
            ok = false;
            continue;
        }
        // The login is tested before each archive, and nothing is sent when it fails. A failure
        // leaves this archive in place and the loop tries the next one.
        if (!nettest(c, s, settings->login) || !put_ftp(c, s, settings->login, path, name)) {
            ok = false;
            continue;
        }
        // The archive goes only once its row is stored: a refused send keeps it for the next pass.
        const QString source = sourceOf(path);
        // Must stand between the sending and the deletion. If the program dies after this step,
        // the archive is sent again next time, and alreadyRecorded keeps a second row from being
        // added.
        Outcome stored = recorded(c, t, name, source);
        if (stored.endingFailure()) return stored;
        if (!stored.ran()) {
            ok = false;
            continue;
        }
        // The source first: an archive left alone is sent again, a source left alone would be
        // archived and sent again by the writer (and, under another extension than .csv, would
        // hold back every later file of its name).
        if (!removeSources(path, source) || !QFile::remove(path)) {
            lineOnce(c, s, QStringLiteral("delete:") + path,
                     noteLine(Activity::Kind::Error, shownPath(path) + QStringLiteral(" gönderildi, silinemedi.")));
            ok = false;
            continue;
        }
        c.activityLog().add(noteLine(Activity::Kind::Information, shownPath(path) + QStringLiteral(" gönderildi.")));
    }
    // One failure marks the whole pass but does not undo the rest: with three archives and one
    // refused login, the other two can still be sent, recorded and deleted.
    return ok ? Outcome::Ran : Outcome::FailedAndReported;
}

// The two columns by which recordAnswer finds the row again. The archive name alone would not do,
// since the same name can be sent more than once.
struct Pending {
    QVariant gidendsy; // as stored
    QVariant gidentrh;
};

// Taken up front: every send re-reads the set.
Result<std::vector<Pending>> unanswered(const IntegrationTables& t) {
    // Re-read rather than held, so that the list starts from the rows as the system database has
    // them now.
    const Result<LocalSet*> rows = rereadRows(t.ftpbilgi.get(), "ftpbilgi");
    if (!rows) return std::unexpected(rows.error());
    return dataStep([&] {
        std::vector<Pending> pending;
        LocalSet& r = **rows;
        for (r.first(); !r.eof(); r.next())
            if (!r.logical(QStringLiteral("drm")))
                pending.push_back({r.value(QStringLiteral("gidendsy")), r.value(QStringLiteral("gidentrh"))});
        return pending;
    });
}

// The row of the fetched answer completed and sent; a refusal gives its line.
Outcome recordAnswer(JobContext& c, const IntegrationTables& t, const Pending& row, const QString& answer) {
    const Result<LocalSet*> held = heldRows(t.ftpbilgi.get(), "ftpbilgi");
    if (!held) return std::unexpected(held.error());
    const Result<bool> found = dataStep([&] {
        LocalSet& set = **held;
        for (set.first(); !set.eof(); set.next())
            if (!set.logical(QStringLiteral("drm")) &&
                LocalSet::same(set.value(QStringLiteral("gidendsy")), row.gidendsy) &&
                LocalSet::same(set.value(QStringLiteral("gidentrh")), row.gidentrh)) {
                // Returning from inside the loop leaves the set on the changed row, which is the
                // one sendCurrent below has to send. Moving the cursor in between would break
                // that.
                set.setValue(QStringLiteral("gelendsy"), answer);
                // Only the day of arrival is kept: an answer fetched at 14:35 is stored with 00:00
                // of that day, while gidentrh keeps its time.
                set.setValue(QStringLiteral("gelentrh"), QDateTime(c.clock.now().date(), QTime(0, 0)));
                set.setValue(QStringLiteral("drm"), QVariant(true));
                return true;
            }
        return false;
    });
    // A row that is gone or already answered leaves nothing to complete, so this counts as done.
    if (!found || !*found) return Outcome::Ran;
    const Result<> sent = sendCurrent(*t.ftpbilgi, QString());
    if (sent) return Outcome::Ran;
    if (sent.error().then == Failure::Then::EndRun) return std::unexpected(sent.error());
    c.activityLog().add(
        ftpErrorLine(c, answer + QStringLiteral(" için ftpbilgi kaydı yazılamadı: ") + sent.error().text));
    return Outcome::FailedAndReported;
}

Outcome downloadPass(JobContext& c, const IntegrationTables& t, IntegrationState& s) {
    const Result<LocalSet*> p = rereadRows(t.ftpparam.get(), "ftpparam");
    if (!p) return std::unexpected(p.error());
    const Result<Settings> settings = settingsOf(c, **p, QStringLiteral("import"));
    if (!settings) return std::unexpected(settings.error());
    const QString& folder = settings->folder;
    if (folder.isEmpty()) {
        // Never the working folder of the process; the rows wait.
        lineOnce(c, s, QStringLiteral("import-folder:") + settings->folderText,
                 ftpErrorLine(c, QStringLiteral("içe aktarma klasörü (ftpparam.import) tam bir yol değil: \"") +
                                     settings->folderText + QStringLiteral("\"; cevap dosyaları alınmadı.")));
        return Outcome::FailedAndReported;
    }
    const Result<std::vector<Pending>> pending = unanswered(t);
    if (!pending) return std::unexpected(pending.error());
    std::optional<RunMark> mark;
    if (!pending->empty()) mark.emplace(c, QStringLiteral("import"));

    bool ok = true;
    for (const Pending& row : *pending) {
        if (Executor::quitting()) return Outcome::FailedAndReported;
        const QString sent = LocalSet::textOf(row.gidendsy);
        if (!nettest(c, s, settings->login)) {
            ok = false;
            continue;
        }
        // The answer is asked for under a name derived from the sent one: E-12.zip gives S-12.zip.
        // Both names are tested below, because the answer's also becomes part of a local path.
        const QString answer = answerName(sent);
        if (!isPlainFileName(sent) || !isPlainFileName(answer)) {
            lineOnce(c, s, QStringLiteral("answer:") + sent,
                     noteLine(Activity::Kind::Error,
                              QStringLiteral("\"") + sent + QStringLiteral("\" dosya adı geçersiz; cevabı alınmadı.")));
            ok = false;
            continue;
        }
        const Result<bool> fetched = get_ftp(c, s, settings->login, answer, folder + answer);
        // An error marks the pass as failed; a plain false does not. In both cases the row stays
        // at drm false and is asked for again by the next pass.
        if (!fetched) ok = false;
        if (!fetched || !*fetched) continue;
        c.activityLog().add(noteLine(Activity::Kind::Information, answer + QStringLiteral(" alındı.")));
        Outcome stored = recordAnswer(c, t, row, answer);
        if (stored.endingFailure()) return stored;
        ok = ok && stored.ran();
    }
    return ok ? Outcome::Ran : Outcome::FailedAndReported;
}

using Pass = Outcome (*)(JobContext&, const IntegrationTables&, IntegrationState&);

// What differs between the two directions. `other` points to the busy flag of the opposite window,
// so one does not start while the other works; `start` and `end` are column names in ftpparam.
struct Window {
    int IntegrationState::*other;
    const char* start;
    const char* end;
    Pass pass;
};

const Window exportWindow{&IntegrationState::impryd, "exbastime", "exbittime", exportPass};
const Window importWindow{&IntegrationState::expryd, "imbastime", "imbittime", importPass};

std::optional<Outcome> windowTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer,
                                  const Window& w) {
    bool restart = false;
    // However the tick ends, a window it stopped goes on, unless its settings switched it off.
    const auto again = qScopeGuard([&] {
        if (restart) timer.start();
    });
    const auto report = [&](const Failure& f) -> std::optional<Outcome> {
        // The failure gets its line here, and the empty result tells the caller that there is no
        // outcome to handle.
        c.activityLog().add(ftpErrorLine(c, f.text));
        return std::nullopt;
    };
    const Result<LocalSet*> p = rereadRows(t.ftpparam.get(), "ftpparam");
    if (!p) return report(p.error());
    // Tested before the timer is stopped, so a tick that finds another job busy leaves the timer
    // running and simply comes again.
    if (s.fileyap != 0 || s.*w.other != 0) return std::nullopt;
    // Held off for the length of the pass, so that a long transfer is not met by the next tick of
    // its own timer.
    timer.stop();
    restart = true;
    const QString now = c.clock.now().time().toString(QStringLiteral("HH:mm:ss"));
    const Result<std::pair<QString, QString>> times = dataStep([&] {
        return std::pair{(*p)->text(QString::fromLatin1(w.start)), (*p)->text(QString::fromLatin1(w.end))};
    });
    if (!times) return report(times.error());
    // Comes before the settings test: with a start of 08:00:00, missing settings are not reported
    // at 07:59:00, and the timer goes on.
    if (beforeWindow(now, times->first)) return std::nullopt;
    const Result<bool> missing = settingsMissing(**p);
    if (!missing) return report(missing.error());
    if (*missing) {
        c.activityLog().add(noteLine(Activity::Kind::Error, QStringLiteral("FTP bağlantı ayarları eksik...")));
        restart = false; // off until the program starts again
        return std::nullopt;
    }
    if (!beforeWindowEnd(now, times->second)) return std::nullopt;
    const Outcome ran = w.pass(c, t, s);
    if (ran.endingFailure()) return report(*ran.endingFailure());
    return ran;
}

// The tick without timer and window times. Failures go to the caller instead of the log, and a
// busy flag gives Ran with nothing done.
Outcome windowRun(JobContext& c, const IntegrationTables& t, IntegrationState& s, const Window& w) {
    const Result<LocalSet*> p = rereadRows(t.ftpparam.get(), "ftpparam");
    if (!p) return std::unexpected(p.error());
    if (s.fileyap != 0 || s.*w.other != 0) return Outcome::Ran;
    const Result<bool> missing = settingsMissing(**p);
    if (!missing) return std::unexpected(missing.error());
    if (*missing) {
        c.activityLog().add(noteLine(Activity::Kind::Error, QStringLiteral("FTP bağlantı ayarları eksik...")));
        return Outcome::FailedAndReported;
    }
    return w.pass(c, t, s);
}

void windowOpening(const IntegrationTables& t, JobTimer& timer, const Window& w) {
    // Without an adapter or a set the timer stays off; an empty table or a failed read below has
    // the same result.
    LocalSet* p = t.ftpparam ? t.ftpparam->set() : nullptr;
    if (!p) return;
    const Result<bool> set = dataStep([&] {
        p->first();
        return p->hasCurrent() && !p->text(QString::fromLatin1(w.start)).isEmpty() &&
               !p->text(QString::fromLatin1(w.end)).isEmpty();
    });
    if (set.value_or(false)) timer.start();
}

} // namespace

Outcome exportPass(JobContext& c, const IntegrationTables& t, IntegrationState& s) {
    s.expryd = 1;
    // The guard clears the flag on every way out of the pass. A flag left at 1 would keep the
    // import window, which tests expryd, from running again.
    const auto idle = qScopeGuard([&] { s.expryd = 0; });
    return uploadPass(c, t, s);
}

Outcome importPass(JobContext& c, const IntegrationTables& t, IntegrationState& s) {
    s.impryd = 1;
    const auto idle = qScopeGuard([&] { s.impryd = 0; });
    return downloadPass(c, t, s);
}

Outcome exportRun(JobContext& c, const IntegrationTables& t, IntegrationState& s) {
    return windowRun(c, t, s, exportWindow);
}
Outcome importRun(JobContext& c, const IntegrationTables& t, IntegrationState& s) {
    return windowRun(c, t, s, importWindow);
}
std::optional<Outcome> ftp_expTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer) {
    return windowTick(c, t, s, timer, exportWindow);
}
std::optional<Outcome> ftp_impTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer) {
    return windowTick(c, t, s, timer, importWindow);
}
void ftp_expOpening(const IntegrationTables& t, JobTimer& timer) {
    windowOpening(t, timer, exportWindow);
}
void ftp_impOpening(const IntegrationTables& t, JobTimer& timer) {
    windowOpening(t, timer, importWindow);
}
