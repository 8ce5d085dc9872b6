#include "jobs/integration/filedone.h"

#include "config/codepage.h"
#include "jobs/assistant.h"
#include "jobs/backup/zip.h"
#include "jobs/flagrecord.h"
#include "jobs/history/runnote.h"
#include "jobs/integration/names.h"
#include "jobs/integration/refusals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <map>
#include <vector>

namespace {

const QString recordKey = QStringLiteral("dosyayap");
// Marks sent per statement; the numbers are the program's own. Each statement may scan the
// table, so few large ones beat many small ones.
constexpr int marksPerStatement = 5000;

struct Line {
    QString firma;    // trimmed
    QString dosyaadi; // trimmed
    QString firmaStored, dosyaadiStored; // as stored, trailing blanks dropped, for the marks
    bool nullName = false;
    QString icerik; // trimmed
    long long sno = 0;
};

struct Group {
    QString firma, dosyaadi;
    std::vector<const Line*> lines;
};

QString stamp(const Assistant& a) {
    return a.today() + QStringLiteral(" - ") + a.clock.now().time().toString(QStringLiteral("HH:mm:ss"));
}

QString errorLine(const Assistant& a, const QString& message) {
    return QStringLiteral("[ Entegre - ") + a.today() + QStringLiteral(" ] ") + message;
}

void lineOnce(Assistant& a, const QString& key, const QString& line) {
    if (firstToday(a, a.today(), key))
        a.addLine(line);
}

QString withoutTrailingBlanks(QString s) {
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

LocalSet& firstRow(Adapter* adapter, const char* table) {
    if (!adapter)
        throw DbError(0, QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."));
    LocalSet& set = adapter->rows();
    set.first();
    return set;
}

LocalSet& reread(Adapter* adapter, const char* table) {
    if (!adapter)
        throw DbError(0, QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."));
    adapter->reread();
    return firstRow(adapter, table);
}

// Sends dosyayap of the FTP settings row; false when the row is missing or the send refused.
bool sendDosyayap(Assistant& a, bool value) {
    LocalSet& p = firstRow(a.ftpparam.get(), "ftpparam");
    if (!p.hasCurrent())
        return false;
    p.setValue(QStringLiteral("dosyayap"), QVariant(value));
    return a.ftpparam->send(Adapter::Scope::Current, true);
}

// Every line of ftpicerik: all rows, written or not, since the empty-day test and the archive
// check need the written ones too.
struct Lines {
    std::vector<Line> unwritten;
    std::vector<QDate> dates;
    QSet<QString> markedNames;
};

Lines readLines(Assistant& a) {
    LocalSet& s = reread(a.ftpicerik.get(), "ftpicerik");
    Lines out;
    const int cFirma = s.column(QStringLiteral("firma")), cName = s.column(QStringLiteral("dosyaadi")),
              cText = s.column(QStringLiteral("icerik")), cSno = s.column(QStringLiteral("sno")),
              cDrm = s.column(QStringLiteral("drm")), cDate = s.column(QStringLiteral("tarih"));
    if (cFirma < 0 || cName < 0 || cText < 0 || cSno < 0 || cDrm < 0)
        throw DbError(0, QStringLiteral("ftpicerik tablosunda firma, dosyaadi, icerik, sno veya drm sütunu yok."));
    for (int i = 0; i < s.recordCount(); ++i) {
        if (s.state(i) == LocalSet::State::Deleted)
            continue;
        if (cDate >= 0)
            out.dates.push_back(LocalSet::dateTimeOf(s.at(i, cDate)).date());
        const QString name = LocalSet::textOf(s.at(i, cName));
        if (LocalSet::logicalOf(s.at(i, cDrm))) {
            out.markedNames.insert(name);
            continue;
        }
        Line l;
        l.firma = LocalSet::textOf(s.at(i, cFirma));
        l.dosyaadi = name;
        l.firmaStored = withoutTrailingBlanks(s.at(i, cFirma).toString());
        l.dosyaadiStored = withoutTrailingBlanks(s.at(i, cName).toString());
        l.nullName = s.at(i, cFirma).isNull() || s.at(i, cName).isNull();
        l.icerik = LocalSet::textOf(s.at(i, cText));
        l.sno = LocalSet::numberOf(s.at(i, cSno)).toLongLong();
        out.unwritten.push_back(std::move(l));
    }
    return out;
}

// Companies in the order they first come, and in each its file names in the same order.
std::vector<Group> groupLines(const std::vector<Line>& lines) {
    std::vector<Group> groups;
    std::map<std::pair<QString, QString>, size_t> index;
    std::vector<QString> companies;
    for (const Line& l : lines) {
        auto [it, added] = index.try_emplace({l.firma, l.dosyaadi}, groups.size());
        if (added)
            groups.push_back({l.firma, l.dosyaadi, {}});
        groups[it->second].lines.push_back(&l);
        if (std::find(companies.begin(), companies.end(), l.firma) == companies.end())
            companies.push_back(l.firma);
    }
    std::vector<Group> ordered;
    ordered.reserve(groups.size());
    for (const QString& c : companies)
        for (Group& g : groups)
            if (g.firma == c)
                ordered.push_back(std::move(g));
    return ordered;
}

// The bytes of one file; nothing when a line holds a character outside Windows-1254 (its sno in `bad`).
std::optional<QByteArray> fileBytes(const Group& g, long long* bad) {
    QByteArray out(integrationHeader);
    out += "\r\n";
    for (const Line* l : g.lines) {
        const std::optional<QByteArray> b = toWindows1254Exact(l->icerik);
        if (!b) {
            *bad = l->sno;
            return std::nullopt;
        }
        out += *b;
        out += "\r\n";
    }
    return out;
}

// Marks the rows of one file in one transaction. False, with nothing marked, when a statement
// fails or the rows found are not exactly those written.
bool markWritten(QSqlDatabase db, const Group& g, QString* error) {
    std::map<std::pair<QString, QString>, std::vector<long long>> byStored;
    for (const Line* l : g.lines)
        byStored[{l->firmaStored, l->dosyaadiStored}].push_back(l->sno);
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    long long marked = 0;
    for (const auto& [key, snos] : byStored) {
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
            q.addBindValue(key.first);
            q.addBindValue(key.second);
            if (!q.exec()) {
                *error = q.lastError().text();
                db.rollback();
                return false;
            }
            marked += q.numRowsAffected();
        }
    }
    if (marked != static_cast<long long>(g.lines.size())) {
        db.rollback();
        *error = QStringLiteral("%1 satır yazıldı, %2 satır işaretlenebildi").arg(g.lines.size()).arg(marked);
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

void noticeCannotCreate(Assistant& a) { a.prompter.notice(QStringLiteral("Dosya oluşturulamıyor !!!"), 1); }

// A file the writer wrote and marked whose archive is missing (a kill or an archiving failure
// between the two) is archived now, so it is still sent; so is an empty-day file.
void archiveLeftovers(Assistant& a, const QString& folder, const QSet<QString>& markedNames, long long code) {
    QStringList paths;
    for (const QString& name : markedNames)
        if (isIntegrationFileName(name))
            paths << folder + name;
    QDir dir(folder);
    if (!folder.isEmpty() && dir.exists())
        for (const QString& name : dir.entryList({QStringLiteral("E-%1-*.csv").arg(code)}, QDir::Files))
            paths << folder + name;
    for (const QString& path : paths)
        if (QFileInfo::exists(path) && !QFileInfo::exists(archiveOf(path)))
            zip(a, path);
}

// What a writer killed mid-run left: the file it was writing goes back when its marks were not
// committed (its rows are written again), and dosyayap is cleared.
void recoverKilledRun(Assistant& a) {
    const std::optional<QJsonObject> record = staleFlagRecord(a.paths, recordKey);
    if (!record)
        return;
    const QString main = record->value(QStringLiteral("main")).toString();
    if (!main.isEmpty() && QFileInfo::exists(main)) {
        LocalSet& rows = reread(a.ftpicerik.get(), "ftpicerik");
        const QString firma = record->value(QStringLiteral("firma")).toString();
        const QString name = record->value(QStringLiteral("dosyaadi")).toString();
        const long long sno = record->value(QStringLiteral("sno")).toInteger();
        // Any unmarked row of that line: an older, marked row under a reused name says nothing
        // about this file, and keeping it would send these rows twice.
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.text(QStringLiteral("firma")) == firma && rows.text(QStringLiteral("dosyaadi")) == name &&
                rows.integer(QStringLiteral("sno")) == sno && !rows.logical(QStringLiteral("drm"))) {
                QFile::remove(main);
                QFile::remove(record->value(QStringLiteral("copy")).toString());
                break;
            }
    }
    LocalSet& param = reread(a.ftpparam.get(), "ftpparam");
    if (param.hasCurrent() && param.logical(QStringLiteral("dosyayap"))) {
        if (!sendDosyayap(a, false))
            throw DbError(0, QStringLiteral("dosyayap bayrağı geri alınamadı: ") + a.ftpparam->sendError());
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

FileOutcome writeFile(Assistant& a, QSqlDatabase db, const Group& g, const QString& folder, const QString& copyFolder) {
    if (g.lines.front()->nullName || !isIntegrationFileName(g.dosyaadi)) {
        lineOnce(a, QStringLiteral("name:") + g.firma + QLatin1Char('/') + g.dosyaadi,
                 QStringLiteral("\"") + g.dosyaadi + QStringLiteral("\" entegrasyon dosyası adı geçersiz; ") +
                     g.firma + QStringLiteral(" satırları yazılmadı."));
        return FileOutcome::Refused;
    }
    const QString mainPath = folder + g.dosyaadi, copyPath = copyFolder + g.dosyaadi;
    // Never over a file or archive that still waits to be sent: its rows are marked already.
    if (QFileInfo::exists(mainPath) || QFileInfo::exists(archiveOf(mainPath))) {
        lineOnce(a, QStringLiteral("wait:") + mainPath,
                 mainPath + QStringLiteral(" isimli entegrasyon dosyası henüz gönderilmedi; aynı adlı yeni satırlar bekliyor."));
        return FileOutcome::Waiting;
    }
    long long bad = 0;
    const std::optional<QByteArray> bytes = fileBytes(g, &bad);
    if (!bytes) {
        lineOnce(a, QStringLiteral("char:") + mainPath,
                 mainPath + QStringLiteral(" isimli entegrasyon dosyası yazılmadı: ") + QString::number(bad) +
                     QStringLiteral(" numaralı satırda Windows-1254 ile yazılamayan bir karakter var."));
        return FileOutcome::Refused;
    }

    writeRecord(a, {{QStringLiteral("main"), mainPath},
                    {QStringLiteral("copy"), copyPath},
                    {QStringLiteral("firma"), g.firma},
                    {QStringLiteral("dosyaadi"), g.dosyaadi},
                    {QStringLiteral("sno"), g.lines.front()->sno}});
    QSaveFile main(mainPath);
    main.setDirectWriteFallback(false);
    if (!main.open(QIODevice::WriteOnly)) {
        noticeCannotCreate(a);
        return FileOutcome::EndRun;
    }
    main.write(*bytes);
    {
        QFile::remove(copyPath);
        QSaveFile copy(copyPath);
        copy.setDirectWriteFallback(false);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(*bytes) != bytes->size() || !copy.commit())
            lineOnce(a, QStringLiteral("copy:") + copyPath,
                     copyPath + QStringLiteral(" isimli kopya dosyası oluşturulamadı."));
    }
    if (!main.commit()) {
        QFile::remove(copyPath);
        noticeCannotCreate(a);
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
    writeRecord(a, {});
    zip(a, mainPath);
    return FileOutcome::Written;
}

bool mainPass(Assistant& a, const std::vector<Line>& lines, const QString& folder) {
    writeRecord(a, {});
    // However the pass ends, dosyayap goes back to false; a refused send keeps the record, so the
    // next start puts it right.
    struct Clear {
        Assistant& a;
        bool done = false;
        void now() {
            done = true;
            if (!sendDosyayap(a, false))
                throw DbError(0, QStringLiteral("dosyayap bayrağı geri alınamadı: ") + a.ftpparam->sendError());
            removeFlagRecord(a.paths, recordKey);
        }
        ~Clear() {
            if (done)
                return;
            try {
                if (sendDosyayap(a, false))
                    removeFlagRecord(a.paths, recordKey);
            } catch (const DbError&) {
                // The pass's own error is the one to report.
            }
        }
    } clear{a};
    // Without the flag the main product would not know the lines are being written.
    if (!sendDosyayap(a, true)) {
        const QString why = a.ftpparam->sendError();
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
            const QString copyFolder = a.paths.fixed(QStringLiteral("c:\\TervanSQL\\Entegre\\exports")) + QLatin1Char('/');
            for (const Group& g : groupLines(lines)) {
                const FileOutcome o = writeFile(a, connection->db(), g, folder, copyFolder);
                if (o == FileOutcome::Refused)
                    ok = false;
                if (o == FileOutcome::EndRun) {
                    ok = false;
                    break;
                }
            }
        }
    }
    clear.now();
    return ok;
}

bool emptyDayTest(Assistant& a, const Lines& lines, const QString& folder, long long code) {
    const QDate today = a.clock.now().date();
    for (const QDate& d : lines.dates)
        if (d == today.addDays(-1))
            return true;
    const QString path = folder + emptyDayName(code, today);
    // Once a day in this process too: after the upload took it away, a later tick of the minute
    // would make and send it again.
    const QString key = QStringLiteral("empty:") + path;
    if (QFileInfo::exists(path) || seenToday(a, a.today(), key))
        return true;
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
    if (a.expryd != 0 || a.impryd != 0)
        return true;
    a.fileyap = 1;
    const bool wasActive = a.filedone.isActive();
    struct Leave {
        Assistant& a;
        bool restart = false;
        ~Leave() {
            if (restart)
                a.filedone.start();
            a.fileyap = 0;
        }
    } leave{a};

    const QString root = a.paths.fixed(QStringLiteral("c:\\TervanSQL\\Entegre"));
    QDir().mkpath(root + QStringLiteral("/exports"));
    QDir().mkpath(root + QStringLiteral("/imports"));

    recoverKilledRun(a);
    LocalSet& p = reread(a.ftpparam.get(), "ftpparam");
    if (p.logical(QStringLiteral("dosyayap"))) {
        // Nothing was written: for --run that is not a run that did its work.
        a.addLine(QStringLiteral("Entegre Kayıtları Oluşturuluyor.[ ") + stamp(a) + QStringLiteral(" ]"));
        return false;
    }
    const QString folder = p.text(QStringLiteral("export"));
    const long long code = p.integer(QStringLiteral("otomatikkod"));

    a.filedone.stop();
    leave.restart = wasActive;

    const Lines lines = readLines(a);
    archiveLeftovers(a, folder, lines.markedNames, code);
    if (!lines.unwritten.empty())
        return mainPass(a, lines.unwritten, folder);
    return emptyDayTest(a, lines, folder, code);
}

void filedoneTick(Assistant& a) {
    try {
        if (!a.vizedar)
            return;
        a.vizedar->reread();
        LocalSet& s = a.vizedar->rows();
        s.first();
        if (!s.hasCurrent() || a.hhmm() != s.text(QStringLiteral("dosyala")))
            return;
        noteRun(filedoneRun(a));
    } catch (const DbError& e) {
        a.addLine(errorLine(a, e.message));
    } catch (const std::exception& e) {
        a.addLine(errorLine(a, QString::fromUtf8(e.what())));
    }
}
