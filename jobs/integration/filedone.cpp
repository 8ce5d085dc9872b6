#include "jobs/integration/filedone.h"

#include "jobs/assistant.h"
#include "jobs/backup/zip.h"
#include "jobs/flagrecord.h"
#include "jobs/history/runnote.h"
#include "jobs/integration/backgroundzip.h"
#include "jobs/integration/names.h"
#include "jobs/integration/preparedfile.h"
#include "jobs/integration/refusals.h"
#include "jobs/integration/unwritten.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace {

const QString recordKey = QStringLiteral("dosyayap");
// Marks sent per statement; the numbers are the program's own. Each statement may scan the
// table, so few large ones beat many small ones.
constexpr int marksPerStatement = 5000;

QString stamp(const Assistant& a) {
    return a.today() + QStringLiteral(" - ") + a.clock.now().time().toString(QStringLiteral("HH:mm:ss"));
}

QString errorLine(const Assistant& a, const QString& message) {
    return QStringLiteral("[ Entegre - ") + a.today() + QStringLiteral(" ] ") + message;
}

void lineOnce(Assistant& a, const QString& key, const QString& line) {
    if (firstToday(a, a.today(), key)) a.addLine(line);
}

LocalSet& firstRow(Adapter* adapter, const char* table) {
    if (!adapter) throw DbError(0, QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."));
    LocalSet& set = adapter->rows();
    set.first();
    return set;
}

LocalSet& reread(Adapter* adapter, const char* table) {
    if (!adapter) throw DbError(0, QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."));
    adapter->reread();
    return firstRow(adapter, table);
}

// Sends dosyayap of the FTP settings row; false when the row is missing or the send refused.
bool sendDosyayap(Assistant& a, bool value) {
    LocalSet& p = firstRow(a.tables.ftpparam.get(), "ftpparam");
    if (!p.hasCurrent()) return false;
    p.setValue(QStringLiteral("dosyayap"), QVariant(value));
    return a.tables.ftpparam->send(Adapter::Scope::Current, true);
}

QSqlDatabase systemDb(Assistant& a) {
    if (!a.tables.aconn) throw DbError(0, QStringLiteral("Sistem veritabanı bağlantısı açık değil."));
    return a.tables.aconn->db();
}

QSqlQuery forwardQuery(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw toDbError(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) throw toDbError(q.lastError());
    return q;
}

// Whether any line, written or not, is dated `day`.
bool anyLineOn(Assistant& a, const QDate& day) {
    QSqlQuery q =
        forwardQuery(systemDb(a), QStringLiteral("select count(*) from ftpicerik where tarih >= ? and tarih < ?"),
                     {QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))});
    return q.next() && q.value(0).toLongLong() > 0;
}

// Whether a line of this name has been written (marked).
bool writtenName(Assistant& a, const QString& name) {
    QSqlQuery q = forwardQuery(
        systemDb(a), QStringLiteral("select count(*) from ftpicerik where ltrim(rtrim(dosyaadi)) = ? and drm = 1"),
        {name});
    return q.next() && q.value(0).toLongLong() > 0;
}

// Marks the rows of one file in one transaction. False, with nothing marked, when a statement
// fails or the rows found are not exactly those written.
bool markWritten(QSqlDatabase db, const UnwrittenFile& g, QString* error) {
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    long long marked = 0;
    for (const UnwrittenFile::Stored& key : g.stored) {
        const std::vector<long long>& snos = key.snos;
        for (size_t from = 0; from < snos.size(); from += marksPerStatement) {
            QStringList numbers;
            for (size_t i = from; i < std::min(snos.size(), from + marksPerStatement); ++i)
                numbers << QString::number(snos[i]);
            // A number repeated in the list still marks each of its unwritten rows once.
            numbers.removeDuplicates();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            const QString sql = QStringLiteral("update ftpicerik set drm = 1 where firma = ? and dosyaadi = ? "
                                               "and drm = 0 and sno in (") +
                                numbers.join(QLatin1Char(',')) + QLatin1Char(')');
            if (!q.prepare(sql)) {
                *error = q.lastError().text();
                db.rollback();
                return false;
            }
            q.addBindValue(key.firma);
            q.addBindValue(key.dosyaadi);
            if (!q.exec()) {
                *error = q.lastError().text();
                db.rollback();
                return false;
            }
            marked += q.numRowsAffected();
        }
    }
    if (marked != static_cast<long long>(g.lines)) {
        db.rollback();
        *error = QStringLiteral("%1 satır yazıldı, %2 satır işaretlenebildi").arg(g.lines).arg(marked);
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void noticeCannotCreate(Assistant& a) {
    a.prompter.notice(QStringLiteral("Dosya oluşturulamıyor !!!"), 1);
}

// A file the writer wrote and marked whose archive is missing (a kill or an archiving failure
// between the two) is archived now, so it is still sent; so is an empty-day file.
void archiveLeftovers(Assistant& a, const QString& folder, long long code) {
    QDir dir(folder);
    if (!dir.exists()) return;
    const QString emptyDay = QStringLiteral("E-%1-").arg(code);
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QString path = folder + name;
        if (!isIntegrationFileName(name) || name.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) ||
            QFileInfo::exists(archiveOf(path)))
            continue;
        if (name.startsWith(emptyDay) || writtenName(a, name)) zip(a, path);
    }
}

// What a writer killed mid-run left: the file it was writing goes back when its marks were not
// committed (its rows are written again), and dosyayap is cleared.
void recoverKilledRun(Assistant& a) {
    const std::optional<QJsonObject> record = staleFlagRecord(a.paths, recordKey);
    if (!record) return;
    // The files the run was to place; a record of one file names it at its top level.
    QJsonArray entries = record->value(QStringLiteral("files")).toArray();
    if (record->contains(QStringLiteral("main"))) entries.append(*record);
    for (const QJsonValue& v : entries) {
        const QJsonObject e = v.toObject();
        for (const QJsonValue& t : e.value(QStringLiteral("temporaries")).toArray())
            QFile::remove(t.toString());
        const QString main = e.value(QStringLiteral("main")).toString();
        if (main.isEmpty() || !QFileInfo::exists(main)) continue;
        const QString firma = e.value(QStringLiteral("firma")).toString();
        const QString name = e.value(QStringLiteral("dosyaadi")).toString();
        const long long sno = e.value(QStringLiteral("sno")).toInteger();
        // Any unmarked row of that line: an older, marked row under a reused name says nothing
        // about this file, and keeping it would send these rows twice.
        QSqlQuery q = forwardQuery(systemDb(a),
                                   QStringLiteral("select count(*) from ftpicerik where ltrim(rtrim(firma)) = ? and "
                                                  "ltrim(rtrim(dosyaadi)) = ? and sno = %1 and drm = 0")
                                       .arg(sno),
                                   {firma, name});
        if (q.next() && q.value(0).toLongLong() > 0) {
            QFile::remove(main);
            QFile::remove(e.value(QStringLiteral("copy")).toString());
        }
    }
    LocalSet& param = reread(a.tables.ftpparam.get(), "ftpparam");
    if (param.hasCurrent() && param.logical(QStringLiteral("dosyayap"))) {
        if (!sendDosyayap(a, false))
            throw DbError(0, QStringLiteral("dosyayap bayrağı geri alınamadı: ") + a.tables.ftpparam->sendError());
        a.addLine(QStringLiteral("[") + a.today() +
                  QStringLiteral(" ] yarım kalan bir entegre çalışmasından kalan dosyayap bayrağı geri alındı."));
    }
    removeFlagRecord(a.paths, recordKey);
}

void writeRecord(Assistant& a, const QJsonObject& data) {
    if (!writeFlagRecord(a.paths, recordKey, data))
        throw DbError(0, QStringLiteral("dosyayap bayrağının kaydı yazılamadı (") + a.paths.installFolder() +
                             QStringLiteral(")."));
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
std::optional<FileOutcome> notNow(Assistant& a, const UnwrittenFile& g, const QString& mainPath) {
    if (!validName(g)) {
        lineOnce(a, QStringLiteral("name:") + g.firma + QLatin1Char('/') + g.dosyaadi,
                 QStringLiteral("\"") + g.dosyaadi + QStringLiteral("\" entegrasyon dosyası adı geçersiz; ") + g.firma +
                     QStringLiteral(" satırları yazılmadı."));
        return FileOutcome::Refused;
    }
    if (waiting(mainPath)) {
        lineOnce(a, QStringLiteral("wait:") + mainPath,
                 mainPath + QStringLiteral(
                                " isimli entegrasyon dosyası henüz gönderilmedi; aynı adlı yeni satırlar bekliyor."));
        return FileOutcome::Waiting;
    }
    if (g.refused) {
        lineOnce(a, QStringLiteral("char:") + mainPath,
                 mainPath + QStringLiteral(" isimli entegrasyon dosyası yazılmadı: ") +
                     QString::number(g.refused->sno) +
                     (g.refused->control
                          ? QStringLiteral(" numaralı satırda satır sonu ya da başka bir denetim karakteri var.")
                          : QStringLiteral(" numaralı satırda Windows-1254 ile yazılamayan bir karakter var.")));
        return FileOutcome::Refused;
    }
    return std::nullopt;
}

// Puts a prepared file and its copy under their names, marks its rows and has it archived.
FileOutcome placeFile(Assistant& a, QSqlDatabase db, const UnwrittenFile& g, const PreparedFile& p,
                      const QString& mainPath, const QString& copyPath, BackgroundZip& zips) {
    if (p.main == PreparedFile::Outcome::NotCreated) {
        p.discard();
        noticeCannotCreate(a);
        return FileOutcome::EndRun;
    }
    // A short write is no file: nothing takes its name and no row is marked.
    if (p.main == PreparedFile::Outcome::ShortWrite || p.copy == PreparedFile::Outcome::ShortWrite) {
        p.discard();
        a.addLine(errorLine(a, (p.main == PreparedFile::Outcome::ShortWrite ? mainPath : copyPath) +
                                   QStringLiteral(" yazılamadı: ") + p.why));
        return FileOutcome::EndRun;
    }
    QFile::remove(copyPath);
    if (p.copy == PreparedFile::Outcome::NotCreated) {
        // The run goes on without the copy; the main file is what is sent.
        lineOnce(a, QStringLiteral("copy:") + copyPath,
                 copyPath + QStringLiteral(" isimli kopya dosyası oluşturulamadı."));
    } else if (QFile copy(p.copyTemp); !copy.rename(copyPath)) {
        p.discard();
        a.addLine(errorLine(a, copyPath + QStringLiteral(" yazılamadı: ") + copy.errorString()));
        return FileOutcome::EndRun;
    }
    if (QFile main(p.mainTemp); !main.rename(mainPath)) {
        p.discard();
        QFile::remove(copyPath);
        a.addLine(errorLine(a, mainPath + QStringLiteral(" yazılamadı: ") + main.errorString()));
        return FileOutcome::EndRun;
    }
    QString error;
    if (!markWritten(db, g, &error)) {
        // The file and its marks stand or fall together.
        QFile::remove(mainPath);
        QFile::remove(copyPath);
        a.addLine(errorLine(a, mainPath + QStringLiteral(" satırları işaretlenemedi: ") + error));
        return FileOutcome::EndRun;
    }
    a.addLine(mainPath + QStringLiteral(" isimli entegrasyon dosyası oluşturuldu. [ ") + stamp(a) +
              QStringLiteral(" ]"));
    // Packed while the next file is written and marked.
    zips.start(mainPath);
    return FileOutcome::Written;
}

// Writes the files in order; each file is prepared while the one before it is placed and marked.
bool writeFiles(Assistant& a, QSqlDatabase db, const std::vector<UnwrittenFile>& files, const QString& folder,
                const QString& copyFolder) {
    // One thread: the files are small and their archiving is hidden behind the marks anyway.
    BackgroundZip zips(a.prompter, 1);
    std::future<PreparedFile> next;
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
    struct Drop {
        std::future<PreparedFile>& next;
        ~Drop() {
            if (next.valid()) next.get().discard();
        }
    } drop{next};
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
        if (const std::optional<FileOutcome> o = notNow(a, g, mainPath)) {
            if (prepared) prepared->discard();
            if (*o == FileOutcome::Refused) ok = false;
            continue;
        }
        if (placeFile(a, db, g, *prepared, mainPath, copyPath, zips) == FileOutcome::EndRun) return false;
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
        const QString key = mainPath;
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

bool mainPass(Assistant& a, const std::vector<UnwrittenFile>& files, const QString& folder) {
    const QString copyFolder = a.paths.fixed(QStringLiteral("c:\\TervanSQL\\Entegre\\exports")) + QLatin1Char('/');
    writeRecord(a, placedFiles(files, folder, copyFolder));
    // However the pass ends, dosyayap goes back to false; a refused send keeps the record, so the
    // next start puts it right.
    struct Clear {
        Assistant& a;
        bool done = false;
        void now() {
            done = true;
            if (!sendDosyayap(a, false))
                throw DbError(0, QStringLiteral("dosyayap bayrağı geri alınamadı: ") + a.tables.ftpparam->sendError());
            removeFlagRecord(a.paths, recordKey);
        }
        ~Clear() {
            if (done) return;
            try {
                if (sendDosyayap(a, false)) removeFlagRecord(a.paths, recordKey);
            } catch (const DbError&) {
                // The pass's own error is the one to report.
            }
        }
    } clear{a};
    // Without the flag the main product would not know the lines are being written.
    if (!sendDosyayap(a, true)) {
        const QString why = a.tables.ftpparam->sendError();
        a.addLine(errorLine(a, QStringLiteral("dosyayap bayrağı yazılamadı: ") +
                                   (why.isEmpty() ? QStringLiteral("ftpparam tablosunda satır yok.") : why)));
        return false;
    }
    bool ok = true;
    {
        std::unique_ptr<Connection> connection;
        try {
            connection = a.openOdbc(QStringLiteral("tervansys"));
        } catch (const DbError& e) {
            a.addLine(errorLine(a, e.message));
            ok = false;
        }
        if (connection) {
            ok = writeFiles(a, connection->db(), files, folder, copyFolder);
        }
    }
    clear.now();
    return ok;
}

bool emptyDayTest(Assistant& a, const QString& folder, long long code) {
    const QDate today = a.clock.now().date();
    if (anyLineOn(a, today.addDays(-1))) return true;
    const QString path = folder + emptyDayName(code, today);
    // Once a day in this process too: after the upload took it away, a later tick of the minute
    // would make and send it again.
    const QString key = QStringLiteral("empty:") + path;
    if (QFileInfo::exists(path) || seenToday(a, a.today(), key)) return true;
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write("  \r\n") != 4 || !f.commit()) {
        noticeCannotCreate(a);
        return false;
    }
    firstToday(a, a.today(), key);
    zip(a, path);
    return true;
}

} // namespace

void filedoneOpening(Assistant& a) {
    try {
        recoverKilledRun(a);
    } catch (const DbError& e) {
        a.addLine(errorLine(a, e.message));
    }
}

bool filedoneRun(Assistant& a) {
    if (a.integration.expryd != 0 || a.integration.impryd != 0) return true;
    a.integration.fileyap = 1;
    const bool wasActive = a.timer(QStringLiteral("filedone")).isActive();
    struct Leave {
        Assistant& a;
        bool restart = false;
        ~Leave() {
            if (restart) a.timer(QStringLiteral("filedone")).start();
            a.integration.fileyap = 0;
        }
    } leave{a};

    const QString root = a.paths.fixed(QStringLiteral("c:\\TervanSQL\\Entegre"));
    QDir().mkpath(root + QStringLiteral("/exports"));
    QDir().mkpath(root + QStringLiteral("/imports"));

    recoverKilledRun(a);
    LocalSet& p = reread(a.tables.ftpparam.get(), "ftpparam");
    if (p.logical(QStringLiteral("dosyayap"))) {
        // Nothing was written: for --run that is not a run that did its work.
        a.addLine(QStringLiteral("Entegre Kayıtları Oluşturuluyor.[ ") + stamp(a) + QStringLiteral(" ]"));
        return false;
    }
    const QString folderText = p.text(QStringLiteral("export"));
    const QString folder = a.paths.settingFolder(folderText);
    const long long code = p.integer(QStringLiteral("otomatikkod"));
    if (folder.isEmpty()) {
        // Never the working folder of the process; the rows wait.
        lineOnce(a, QStringLiteral("folder:") + folderText,
                 errorLine(a, QStringLiteral("dışa aktarma klasörü (ftpparam.export) tam bir yol değil: \"") +
                                  folderText + QStringLiteral("\"; entegrasyon dosyaları yazılmadı.")));
        return false;
    }

    a.timer(QStringLiteral("filedone")).stop();
    leave.restart = wasActive;

    archiveLeftovers(a, folder, code);
    const std::vector<UnwrittenFile> files = readUnwritten(systemDb(a));
    if (!files.empty()) return mainPass(a, files, folder);
    return emptyDayTest(a, folder, code);
}

void filedoneTick(Assistant& a) {
    try {
        if (!a.tables.vizedar) return;
        a.tables.vizedar->reread();
        LocalSet& s = a.tables.vizedar->rows();
        s.first();
        if (!s.hasCurrent() || a.hhmm() != s.text(QStringLiteral("dosyala"))) return;
        noteRun(filedoneRun(a));
    } catch (const DbError& e) {
        a.addLine(errorLine(a, e.message));
    } catch (const std::exception& e) {
        a.addLine(errorLine(a, QString::fromUtf8(e.what())));
    }
}
