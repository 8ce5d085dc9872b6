#include "jobs/integration/filedone.h"

#include "jobs/backup/zip.h"
#include "jobs/flagrecord.h"
#include "jobs/history/interrupted.h"
#include "jobs/integration/backgroundzip.h"
#include "jobs/integration/integrationstate.h"
#include "jobs/integration/integrationtables.h"
#include "jobs/integration/names.h"
#include "jobs/integration/preparedfile.h"
#include "jobs/integration/refusals.h"
#include "jobs/integration/statements.h"
#include "jobs/integration/systemrows.h"
#include "jobs/integration/unwritten.h"
#include "jobs/jobcontext.h"
#include "jobs/jobtimer.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/serverquery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace {

const QString recordKey = QStringLiteral("dosyayap");
// Marks sent per statement; the numbers are the program's own. Each statement may scan the
// table, so few large ones beat many small ones.
constexpr int marksPerStatement = 5000;

QString stamp(const JobContext& c) {
    return c.today() + QStringLiteral(" - ") + c.clock.now().time().toString(QStringLiteral("HH:mm:ss"));
}

Activity errorLine(const JobContext& c, const QString& message) {
    return labelledError(QStringLiteral("Entegre"), c.clock.now(), message);
}

// The settings of the FTP row the writer uses.
struct Param {
    bool dosyayap = false;
    QString exportText;
    long long otomatikkod = 0;
};

Result<Param> rereadParam(const IntegrationTables& t) {
    const Result<LocalSet*> p = rereadRows(t.ftpparam.get(), "ftpparam");
    if (!p) return std::unexpected(p.error());
    return dataStep([&] {
        return Param{(*p)->logical(QStringLiteral("dosyayap")), (*p)->text(QStringLiteral("export")),
                     (*p)->integer(QStringLiteral("otomatikkod"))};
    });
}

// Sends dosyayap of the FTP settings row. A missing row or a refused send fails with the
// server's reason (which may be empty); what the data layer throws ends the run.
Result<> sendDosyayap(const IntegrationTables& t, bool value) {
    const Result<LocalSet*> p = heldRows(t.ftpparam.get(), "ftpparam");
    if (!p) return std::unexpected(p.error());
    const Result<bool> set = dataStep([&] {
        if (!(*p)->hasCurrent()) return false;
        (*p)->setValue(QStringLiteral("dosyayap"), QVariant(value));
        return true;
    });
    if (!set) return std::unexpected(set.error());
    if (!*set) return failed(t.ftpparam->sendError());
    return sendCurrent(*t.ftpparam, QString());
}

// Sets dosyayap back; a refusal is said as such.
Result<> clearDosyayap(const IntegrationTables& t) {
    const Result<> sent = sendDosyayap(t, false);
    if (sent || sent.error().then == Failure::Then::EndRun) return sent;
    return failed(QStringLiteral("dosyayap bayrağı geri alınamadı: ") + sent.error().text, Failure::Then::EndRun);
}

// Whether any line, written or not, is dated `day`.
Result<bool> anyLineOn(const IntegrationTables& t, const QDate& day) {
    const Result<QSqlDatabase> db = systemDb(t);
    if (!db) return std::unexpected(db.error());
    return countsAny(*db, linesOnDayStatement(), {QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))});
}

// Whether a line of this name has been written (marked).
Result<bool> writtenName(const IntegrationTables& t, const QString& name) {
    const Result<QSqlDatabase> db = systemDb(t);
    if (!db) return std::unexpected(db.error());
    return countsAny(*db, writtenNameStatement(), {name});
}

// Marks the rows of one file in one transaction. Nothing is marked when a statement fails or the
// rows found are not exactly those written.
Result<> markWritten(QSqlDatabase db, const UnwrittenFile& g) {
    if (!ServerQuery::transaction(db)) return failed(db.lastError().text());
    long long marked = 0;
    for (const UnwrittenFile::Stored& key : g.stored) {
        const std::vector<long long>& snos = key.snos;
        for (size_t from = 0; from < snos.size(); from += marksPerStatement) {
            QStringList numbers;
            for (size_t i = from; i < std::min(snos.size(), from + marksPerStatement); ++i)
                numbers << QString::number(snos[i]);
            // A number repeated in the list still marks each of its unwritten rows once.
            numbers.removeDuplicates();
            ServerQuery q(db);
            q.setForwardOnly(true);
            const QString sql = markStatement(numbers);
            if (!q.prepare(sql)) {
                ServerQuery::rollback(db);
                return failed(q.lastError().text());
            }
            q.addBindValue(key.firma);
            q.addBindValue(key.dosyaadi);
            if (!q.exec()) {
                ServerQuery::rollback(db);
                return failed(q.lastError().text());
            }
            marked += q.numRowsAffected();
        }
    }
    if (marked != static_cast<long long>(g.lines)) {
        ServerQuery::rollback(db);
        return failed(QStringLiteral("%1 satır yazıldı, %2 satır işaretlenebildi").arg(g.lines).arg(marked));
    }
    if (!ServerQuery::commit(db)) {
        const QString why = db.lastError().text();
        ServerQuery::rollback(db);
        return failed(why);
    }
    return {};
}

// The notice alone does not say where: the folder follows on a line of its own.
void noticeCannotCreate(JobContext& c, const QString& folder) {
    c.prompter.notice(QStringLiteral("Dosya oluşturulamıyor !!!"), 1);
    c.activityLog().add(errorLine(
        c, (QFileInfo(folder).isDir() ? QStringLiteral("Klasöre yazılamıyor: ") : QStringLiteral("Klasör yok: ")) +
               shownPath(folder)));
}

// A file the writer wrote and marked whose archive is missing (a kill or an archiving failure
// between the two) is archived now, so it is still sent; so is an empty-day file.
Result<> archiveLeftovers(JobContext& c, const IntegrationTables& t, const QString& folder, long long code) {
    QDir dir(folder);
    if (!dir.exists()) return {};
    const QString emptyDay = QStringLiteral("E-%1-").arg(code);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QString path = folder + name;
        if (!isIntegrationFileName(name) || name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ||
            QFileInfo::exists(archiveOf(path)))
            continue;
        if (name.startsWith(emptyDay)) {
            // Trouble is shown by the archiving itself; the writer goes on.
            (void)zip(c, path);
            continue;
        }
        const Result<bool> written = writtenName(t, name);
        if (!written) return std::unexpected(written.error());
        if (*written) (void)zip(c, path);
    }
    return {};
}

// What a writer killed mid-run left: the file it was writing goes back when its marks were not
// committed (its rows are written again), and dosyayap is cleared.
Result<> recoverKilledRun(JobContext& c, const IntegrationTables& t) {
    const std::optional<QJsonObject> record = staleFlagRecord(c.paths, recordKey);
    if (!record) return {};
    // The files the run was to place; a record of one file names it at its top level.
    QJsonArray entries = record->value(QStringLiteral("files")).toArray();
    if (record->contains(QStringLiteral("main"))) entries.append(*record);
    for (const QJsonValue v : entries) {
        const QJsonObject e = v.toObject();
        for (const QJsonValue temporary : e.value(QStringLiteral("temporaries")).toArray())
            QFile::remove(temporary.toString());
        const QString main = e.value(QStringLiteral("main")).toString();
        if (main.isEmpty() || !QFileInfo::exists(main)) continue;
        const QString firma = e.value(QStringLiteral("firma")).toString();
        const QString name = e.value(QStringLiteral("dosyaadi")).toString();
        const long long sno = e.value(QStringLiteral("sno")).toInteger();
        const Result<QSqlDatabase> db = systemDb(t);
        if (!db) return std::unexpected(db.error());
        // Any unmarked row of that line: an older, marked row under a reused name says nothing
        // about this file, and keeping it would send these rows twice.
        const Result<bool> unmarked = countsAny(*db, unmarkedLineStatement(sno), {firma, name});
        if (!unmarked) return std::unexpected(unmarked.error());
        if (*unmarked) {
            QFile::remove(main);
            QFile::remove(e.value(QStringLiteral("copy")).toString());
        }
    }
    const Result<LocalSet*> param = rereadRows(t.ftpparam.get(), "ftpparam");
    if (!param) return std::unexpected(param.error());
    const Result<bool> held =
        dataStep([&] { return (*param)->hasCurrent() && (*param)->logical(QStringLiteral("dosyayap")); });
    if (!held) return std::unexpected(held.error());
    if (*held) {
        if (const Result<> cleared = clearDosyayap(t); !cleared) return cleared;
        c.activityLog().add(
            dayLine(Activity::Kind::Warning, c.clock.now(),
                    QStringLiteral("yarım kalan bir entegre çalışmasından kalan dosyayap bayrağı geri alındı.")));
    }
    removeFlagRecord(c.paths, recordKey);
    return {};
}

Result<> writeRecord(const JobContext& c, const QJsonObject& data) {
    if (writeFlagRecord(c.paths, recordKey, data)) return {};
    return failed(QStringLiteral("dosyayap bayrağının kaydı yazılamadı (") + c.paths.installFolder() +
                      QStringLiteral(")."),
                  Failure::Then::EndRun);
}

enum class FileOutcome { Written, Refused, Waiting, EndRun };

bool validName(const UnwrittenFile& g) {
    return !g.nullName && isIntegrationFileName(g.dosyaadi);
}

// Whether the file's lines can go into a file at all.
bool writable(const UnwrittenFile& g) {
    return validName(g) && !g.refused;
}

// A file or archive of that name still waits to be sent: its rows are marked already.
bool waiting(const QString& mainPath) {
    return QFileInfo::exists(mainPath) || QFileInfo::exists(archiveOf(mainPath));
}

// Temporary names of a file of the run, beside the final ones; `n` keeps two files of one name
// (two companies) apart.
QString temporaryOf(const QString& path, size_t n) {
    return QStringLiteral("%1.%2.part").arg(path).arg(n);
}

// Why a file is not written now (its line once a day), or nothing when it is to be placed.
std::optional<FileOutcome> notNow(JobContext& c, IntegrationState& s, const UnwrittenFile& g, const QString& mainPath) {
    if (!validName(g)) {
        lineOnce(c, s, QStringLiteral("name:") + g.firma + QLatin1Char('/') + g.dosyaadi,
                 noteLine(Activity::Kind::Error, QStringLiteral("\"") + g.dosyaadi +
                                                     QStringLiteral("\" entegrasyon dosyası adı geçersiz; ") + g.firma +
                                                     QStringLiteral(" satırları yazılmadı.")));
        return FileOutcome::Refused;
    }
    if (waiting(mainPath)) {
        lineOnce(c, s, QStringLiteral("wait:") + mainPath,
                 noteLine(Activity::Kind::Warning,
                          shownPath(mainPath) +
                              QStringLiteral(" isimli entegrasyon dosyası henüz gönderilmedi; aynı adlı yeni "
                                             "satırlar bekliyor.")));
        return FileOutcome::Waiting;
    }
    if (g.refused) {
        lineOnce(
            c, s, QStringLiteral("char:") + mainPath,
            noteLine(Activity::Kind::Error,
                     shownPath(mainPath) + QStringLiteral(" isimli entegrasyon dosyası yazılmadı: ") +
                         QString::number(g.refused->sno) +
                         (g.refused->control
                              ? QStringLiteral(" numaralı satırda satır sonu ya da başka bir denetim karakteri var.")
                              : QStringLiteral(" numaralı satırda Windows-1254 ile yazılamayan bir karakter var."))));
        return FileOutcome::Refused;
    }
    return std::nullopt;
}

bool shortWrite(const Result<>& written) {
    return !written && written.error().then == Failure::Then::EndRun;
}

// Puts a prepared file and its copy under their names, marks its rows and has it archived.
FileOutcome placeFile(JobContext& c, IntegrationState& s, QSqlDatabase db, const UnwrittenFile& g,
                      const PreparedFile& p, const QString& mainPath, const QString& copyPath, BackgroundZip& zips) {
    if (!p.main && !shortWrite(p.main)) {
        p.discard();
        noticeCannotCreate(c, QFileInfo(mainPath).path());
        return FileOutcome::EndRun;
    }
    // A short write is no file: nothing takes its name and no row is marked.
    if (shortWrite(p.main) || shortWrite(p.copy)) {
        p.discard();
        const bool mainShort = shortWrite(p.main);
        c.activityLog().add(errorLine(c, shownPath(mainShort ? mainPath : copyPath) + QStringLiteral(" yazılamadı: ") +
                                             (mainShort ? p.main : p.copy).error().text));
        return FileOutcome::EndRun;
    }
    QFile::remove(copyPath);
    if (!p.copy) {
        // The run goes on without the copy; the main file is what is sent.
        lineOnce(c, s, QStringLiteral("copy:") + copyPath,
                 noteLine(Activity::Kind::Error,
                          shownPath(copyPath) + QStringLiteral(" isimli kopya dosyası oluşturulamadı.")));
    } else if (QFile copy(p.copyTemp); !copy.rename(copyPath)) {
        p.discard();
        c.activityLog().add(errorLine(c, shownPath(copyPath) + QStringLiteral(" yazılamadı: ") + copy.errorString()));
        return FileOutcome::EndRun;
    }
    if (QFile main(p.mainTemp); !main.rename(mainPath)) {
        p.discard();
        QFile::remove(copyPath);
        c.activityLog().add(errorLine(c, shownPath(mainPath) + QStringLiteral(" yazılamadı: ") + main.errorString()));
        return FileOutcome::EndRun;
    }
    if (const Result<> marked = markWritten(db, g); !marked) {
        // The file and its marks stand or fall together.
        QFile::remove(mainPath);
        QFile::remove(copyPath);
        c.activityLog().add(
            errorLine(c, shownPath(mainPath) + QStringLiteral(" satırları işaretlenemedi: ") + marked.error().text));
        return FileOutcome::EndRun;
    }
    c.activityLog().add(noteLine(Activity::Kind::Information,
                                 shownPath(mainPath) + QStringLiteral(" isimli entegrasyon dosyası oluşturuldu. [ ") +
                                     stamp(c) + QStringLiteral(" ]")));
    // Packed while the next file is written and marked.
    zips.start(mainPath);
    return FileOutcome::Written;
}

// Writes the files in order; each file is prepared while the one before it is placed and marked.
// False when a file was refused or the run ended early (its line given).
bool writeFiles(JobContext& c, IntegrationState& s, QSqlDatabase db, const std::vector<UnwrittenFile>& files,
                const QString& folder, const QString& copyFolder) {
    // One thread: the files are small and their archiving is hidden behind the marks anyway.
    BackgroundZip zips(c.prompter, 1);
    Future<PreparedFile> next;
    size_t nextIndex = files.size();
    const auto prepareFrom = [&](size_t from) {
        nextIndex = files.size();
        for (size_t j = from; j < files.size(); ++j)
            if (writable(files[j])) {
                nextIndex = j;
                next = prepareFile(temporaryOf(folder + files[j].dosyaadi, j),
                                   temporaryOf(copyFolder + files[j].dosyaadi, j), &files[j].body);
                return;
            }
    };
    // However the loop ends, a file still being prepared is waited for and taken back.
    const auto drop = qScopeGuard([&] {
        if (next.valid()) next.get().discard();
    });
    prepareFrom(0);
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const UnwrittenFile& g = files[i];
        const QString mainPath = folder + g.dosyaadi, copyPath = copyFolder + g.dosyaadi;
        std::optional<PreparedFile> prepared;
        if (i == nextIndex) {
            prepared = next.get();
            prepareFrom(i + 1);
        }
        if (const std::optional<FileOutcome> o = notNow(c, s, g, mainPath)) {
            if (prepared) prepared->discard();
            if (*o == FileOutcome::Refused) ok = false;
            continue;
        }
        if (placeFile(c, s, db, g, *prepared, mainPath, copyPath, zips) == FileOutcome::EndRun) return false;
    }
    return ok;
}

// The files this run is to place, each path once: what a kill part-way may leave in place
// unmarked. Written once for the run, before the first file.
QJsonObject placedFiles(const std::vector<UnwrittenFile>& files, const QString& folder, const QString& copyFolder) {
    QJsonArray entries;
    QSet<QString> paths;
    for (size_t n = 0; n < files.size(); ++n) {
        const UnwrittenFile& g = files[n];
        if (!writable(g)) continue;
        const QString mainPath = folder + g.dosyaadi;
        // Its temporaries go back whatever happened to it.
        entries.append(QJsonObject{{QStringLiteral("temporaries"),
                                    QJsonArray{temporaryOf(mainPath, n), temporaryOf(copyFolder + g.dosyaadi, n)}}});
#ifdef Q_OS_WIN
        const QString key = mainPath.toCaseFolded();
#else
        const QString& key = mainPath;
#endif
        if (paths.contains(key) || waiting(mainPath)) continue;
        paths.insert(key);
        entries.append(QJsonObject{{QStringLiteral("main"), mainPath},
                                   {QStringLiteral("copy"), copyFolder + g.dosyaadi},
                                   {QStringLiteral("firma"), g.firma},
                                   {QStringLiteral("dosyaadi"), g.dosyaadi},
                                   {QStringLiteral("sno"), g.firstSno}});
    }
    return {{QStringLiteral("files"), entries}};
}

Outcome mainPass(JobContext& c, const IntegrationTables& t, IntegrationState& s,
                 const std::vector<UnwrittenFile>& files, const QString& folder) {
    const QString copyFolder = c.paths.fixed(QStringLiteral("c:\\TervanSQL\\Entegre\\exports")) + QLatin1Char('/');
    if (const Result<> recorded = writeRecord(c, placedFiles(files, folder, copyFolder)); !recorded)
        return std::unexpected(recorded.error());
    // However the pass ends, dosyayap goes back to false; a refused send keeps the record, so the
    // next start puts it right. The pass's own error is the one to report.
    bool cleared = false;
    const auto clearAnyway = qScopeGuard([&] {
        if (!cleared && sendDosyayap(t, false)) removeFlagRecord(c.paths, recordKey);
    });
    // Without the flag the main product would not know the lines are being written.
    if (const Result<> held = sendDosyayap(t, true); !held) {
        if (held.error().then == Failure::Then::EndRun) return std::unexpected(held.error());
        const QString& why = held.error().text;
        c.activityLog().add(errorLine(c, QStringLiteral("dosyayap bayrağı yazılamadı: ") +
                                             (why.isEmpty() ? QStringLiteral("ftpparam tablosunda satır yok.") : why)));
        return Outcome::FailedAndReported;
    }
    bool ok = false;
    {
        const Result<std::unique_ptr<Connection>> connection =
            attempt([&] { return c.openOdbc(QStringLiteral("tervansys")); });
        if (connection)
            ok = writeFiles(c, s, (*connection)->db(), files, folder, copyFolder);
        else
            c.activityLog().add(errorLine(c, connection.error().text));
    }
    cleared = true;
    if (const Result<> back = clearDosyayap(t); !back) return std::unexpected(back.error());
    removeFlagRecord(c.paths, recordKey);
    return ok ? Outcome::Ran : Outcome::FailedAndReported;
}

Outcome emptyDayTest(JobContext& c, const IntegrationTables& t, IntegrationState& s, const QString& folder,
                     long long code) {
    const QDate today = c.clock.now().date();
    const Result<bool> yesterday = anyLineOn(t, today.addDays(-1));
    if (!yesterday) return std::unexpected(yesterday.error());
    if (*yesterday) return Outcome::Ran;
    const QString path = folder + emptyDayName(code, today);
    // Once a day in this process too: after the upload took it away, a later tick of the minute
    // would make and send it again.
    const QString key = QStringLiteral("empty:") + path;
    if (QFileInfo::exists(path) || seenToday(c, s, key)) return Outcome::Ran;
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write("  \r\n") != 4 || !f.commit()) {
        noticeCannotCreate(c, QFileInfo(path).path());
        return Outcome::FailedAndReported;
    }
    firstToday(c, s, key);
    (void)zip(c, path);
    return Outcome::Ran;
}

} // namespace

void filedoneOpening(JobContext& c, const IntegrationTables& t) {
    if (const Result<> recovered = recoverKilledRun(c, t); !recovered)
        c.activityLog().add(errorLine(c, recovered.error().text));
}

Outcome filedoneRun(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer) {
    if (s.expryd != 0 || s.impryd != 0) return Outcome::Ran;
    s.fileyap = 1;
    const bool wasActive = timer.isActive();
    bool restart = false;
    const auto leave = qScopeGuard([&] {
        if (restart) timer.start();
        s.fileyap = 0;
    });

    const QString root = c.paths.fixed(QStringLiteral("c:\\TervanSQL\\Entegre"));
    QDir().mkpath(root + QStringLiteral("/exports"));
    QDir().mkpath(root + QStringLiteral("/imports"));

    if (const Result<> recovered = recoverKilledRun(c, t); !recovered) return std::unexpected(recovered.error());
    const Result<Param> p = rereadParam(t);
    if (!p) return std::unexpected(p.error());
    if (p->dosyayap) {
        // Nothing was written: for --run that is not a run that did its work.
        c.activityLog().add(noteLine(Activity::Kind::Warning, QStringLiteral("Entegre Kayıtları Oluşturuluyor.[ ") +
                                                                  stamp(c) + QStringLiteral(" ]")));
        return Outcome::FailedAndReported;
    }
    const QString folder = c.paths.settingFolder(p->exportText);
    if (folder.isEmpty()) {
        // Never the working folder of the process; the rows wait.
        lineOnce(c, s, QStringLiteral("folder:") + p->exportText,
                 errorLine(c, QStringLiteral("dışa aktarma klasörü (ftpparam.export) tam bir yol değil: \"") +
                                  p->exportText + QStringLiteral("\"; entegrasyon dosyaları yazılmadı.")));
        return Outcome::FailedAndReported;
    }

    timer.stop();
    restart = wasActive;

    if (const Result<> archived = archiveLeftovers(c, t, folder, p->otomatikkod); !archived)
        return std::unexpected(archived.error());
    const Result<QSqlDatabase> db = systemDb(t);
    if (!db) return std::unexpected(db.error());
    const Result<std::vector<UnwrittenFile>> files = readUnwritten(*db);
    if (!files) return std::unexpected(files.error());
    if (!files->empty()) return mainPass(c, t, s, *files, folder);
    return emptyDayTest(c, t, s, folder, p->otomatikkod);
}

std::optional<Outcome> filedoneTick(JobContext& c, const IntegrationTables& t, IntegrationState& s, JobTimer& timer) {
    // A step that failed before or inside the run is its "[ Entegre - date ] " line, no run's end.
    const auto report = [&](const Failure& f) -> std::optional<Outcome> {
        c.activityLog().add(errorLine(c, f.text));
        return std::nullopt;
    };
    if (!t.vizedar) return std::nullopt;
    const Result<LocalSet*> settings = rereadRows(t.vizedar.get(), "vizedar");
    if (!settings) return report(settings.error());
    const Result<bool> due =
        dataStep([&] { return (*settings)->hasCurrent() && c.hhmm() == (*settings)->text(QStringLiteral("dosyala")); });
    if (!due) return report(due.error());
    if (!*due) return std::nullopt;
    // A run cut off by a kill is recorded at the next start.
    const RunMark mark(c, QStringLiteral("filedone"));
    const Outcome ran = filedoneRun(c, t, s, timer);
    if (ran.endingFailure()) return report(*ran.endingFailure());
    return ran;
}
