#include "jobs/integration/ftpwindows.h"

#include "jobs/assistant.h"
#include "jobs/history/runnote.h"
#include "jobs/integration/names.h"
#include "jobs/integration/refusals.h"
#include "jobs/integration/transfer.h"
#include "platform/archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

bool beforeWindow(const QString& now, const QString& start) {
    return now < start;
}
bool beforeWindowEnd(const QString& now, const QString& end) {
    return now < end;
}

namespace {

QString errorLine(const Assistant& a, const QString& message) {
    return QStringLiteral("[ FTP - ") + a.today() + QStringLiteral(" ] ") + message;
}

void lineOnce(Assistant& a, const QString& key, const QString& line) {
    if (firstToday(a, a.today(), key)) a.addLine(line);
}

LocalSet& reread(Adapter* adapter, const char* table) {
    if (!adapter) throw DbError(0, QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."));
    adapter->reread();
    LocalSet& set = adapter->rows();
    set.first();
    return set;
}

LocalSet& held(Adapter* adapter, const char* table) {
    if (!adapter) throw DbError(0, QString::fromLatin1(table) + QStringLiteral(" tablosu açık değil."));
    LocalSet& set = adapter->rows();
    set.first();
    return set;
}

FtpLogin loginOf(const Assistant& a, const LocalSet& p) {
    return ftpLogin(a, p.text(QStringLiteral("sunucu")), p.text(QStringLiteral("kullanici")),
                    p.text(QStringLiteral("sifre")));
}

bool settingsMissing(const LocalSet& p) {
    return p.text(QStringLiteral("sunucu")).isEmpty() || p.text(QStringLiteral("kullanici")).isEmpty();
}

struct Busy {
    int& flag;
    explicit Busy(int& f) : flag(f) { flag = 1; }
    ~Busy() { flag = 0; }
};

// The archive's source as named by its archive, and the file it holds when that lies beside it
// under the archive's own name with another extension.
bool removeSources(const QString& archivePath, const QString& source) {
    QStringList sources{source};
    const QFileInfo archive(archivePath);
    for (const QString& held : archivedNames(archivePath)) {
        const QFileInfo f(archive.dir(), held);
        if (isPlainFileName(held) && f.completeBaseName() == archive.completeBaseName() && f.suffix().size() == 3 &&
            held.compare(archive.fileName(), Qt::CaseInsensitive) != 0)
            sources << f.filePath();
    }
    for (const QString& s : sources)
        if (QFileInfo::exists(s) && !QFile::remove(s)) return false;
    return true;
}

// The company of the integration lines of a source file, asked of the system database: the
// writer no longer re-reads the whole table into the local set, so that set may not know the file.
std::optional<QString> companyOf(Assistant& a, const QString& sourceName) {
    if (!a.tables.aconn) throw DbError(0, QStringLiteral("Sistem veritabanı bağlantısı açık değil."));
    QSqlQuery q(a.tables.aconn->db());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select firma from ftpicerik where ltrim(rtrim(dosyaadi)) = ?")))
        throw toDbError(q.lastError());
    q.addBindValue(sourceName);
    if (!q.exec()) throw toDbError(q.lastError());
    if (!q.next()) return std::nullopt;
    return q.value(0).toString().trimmed();
}

// An unanswered row for the archive already stands (a pass that sent it could not delete it).
bool alreadyRecorded(Assistant& a, const QString& archive) {
    LocalSet& rows = held(a.tables.ftpbilgi.get(), "ftpbilgi");
    for (rows.first(); !rows.eof(); rows.next())
        if (!rows.logical(QStringLiteral("drm")) && rows.text(QStringLiteral("gidendsy")) == archive) return true;
    return false;
}

bool recordUpload(Assistant& a, const QString& firma, const QString& archive) {
    LocalSet& rows = held(a.tables.ftpbilgi.get(), "ftpbilgi");
    rows.append();
    rows.setValue(QStringLiteral("firma"), firma);
    rows.setValue(QStringLiteral("gidentrh"), a.clock.now());
    rows.setValue(QStringLiteral("gidendsy"), archive);
    rows.setValue(QStringLiteral("drm"), QVariant(false));
    return a.tables.ftpbilgi->send(Adapter::Scope::Current, true);
}

bool uploadPass(Assistant& a) {
    LocalSet& p = held(a.tables.ftpparam.get(), "ftpparam");
    // An empty or relative folder would send whatever lies in the working folder.
    const QString folder = a.paths.settingFolder(p.text(QStringLiteral("export")));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        a.addLine(QStringLiteral("CSV dosyaları hedef klasörü hatalı..!"));
        return false;
    }
    const FtpLogin login = loginOf(a, p);
    bool ok = true;
    const QStringList archives = QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    for (const QString& name : archives) {
        const QString path = folder + name;
        if (!isPlainFileName(name)) {
            lineOnce(a, QStringLiteral("send:") + name,
                     QStringLiteral("\"") + name + QStringLiteral("\" dosya adı geçersiz; gönderilmedi."));
            ok = false;
            continue;
        }
        if (!nettest(a, login)) {
            ok = false;
            continue;
        }
        FtpResult sent;
        if (!put_ftp(a, login, path, name, &sent)) {
            // The system says nothing here; a transfer cut off is still worth one line a day.
            lineOnce(a, QStringLiteral("put:") + path,
                     errorLine(a, path + QStringLiteral(" gönderilemedi: ") + sent.error));
            ok = false;
            continue;
        }
        // The archive goes only once its row is stored: a refused send keeps it for the next pass.
        const QString source = sourceOf(path);
        if (const std::optional<QString> firma = companyOf(a, QFileInfo(source).fileName());
            firma && !alreadyRecorded(a, name) && !recordUpload(a, *firma, name)) {
            a.addLine(errorLine(a, name + QStringLiteral(" için ftpbilgi kaydı yazılamadı: ") +
                                       a.tables.ftpbilgi->sendError()));
            ok = false;
            continue;
        }
        // The source first: an archive left alone is sent again, a source left alone would be
        // archived and sent again by the writer (and, under another extension than .csv, would
        // hold back every later file of its name).
        if (!removeSources(path, source) || !QFile::remove(path)) {
            lineOnce(a, QStringLiteral("delete:") + path, path + QStringLiteral(" gönderildi, silinemedi."));
            ok = false;
            continue;
        }
        a.addLine(path + QStringLiteral(" gönderildi."));
    }
    return ok;
}

struct Pending {
    QVariant gidendsy; // as stored
    QVariant gidentrh;
};

bool downloadPass(Assistant& a) {
    LocalSet& p = reread(a.tables.ftpparam.get(), "ftpparam");
    const QString folderText = p.text(QStringLiteral("import"));
    const QString folder = a.paths.settingFolder(folderText);
    if (folder.isEmpty()) {
        // Never the working folder of the process; the rows wait.
        lineOnce(a, QStringLiteral("import-folder:") + folderText,
                 errorLine(a, QStringLiteral("içe aktarma klasörü (ftpparam.import) tam bir yol değil: \"") +
                                  folderText + QStringLiteral("\"; cevap dosyaları alınmadı.")));
        return false;
    }
    const FtpLogin login = loginOf(a, p);
    LocalSet& rows = reread(a.tables.ftpbilgi.get(), "ftpbilgi");
    // Taken up front: every send re-reads the set.
    std::vector<Pending> pending;
    for (rows.first(); !rows.eof(); rows.next())
        if (!rows.logical(QStringLiteral("drm")))
            pending.push_back({rows.value(QStringLiteral("gidendsy")), rows.value(QStringLiteral("gidentrh"))});

    bool ok = true;
    for (const Pending& row : pending) {
        const QString sent = LocalSet::textOf(row.gidendsy);
        if (!nettest(a, login)) {
            ok = false;
            continue;
        }
        const QString answer = answerName(sent);
        if (!isPlainFileName(sent) || !isPlainFileName(answer)) {
            lineOnce(a, QStringLiteral("answer:") + sent,
                     QStringLiteral("\"") + sent + QStringLiteral("\" dosya adı geçersiz; cevabı alınmadı."));
            ok = false;
            continue;
        }
        const QString local = folder + answer;
        FtpResult r;
        if (!get_ftp(a, login, answer, local, &r)) {
            // Not there yet is the usual case and says nothing; a folder that cannot take it, or a
            // transfer cut off, does.
            if (r.kind == FtpResult::Kind::Local) {
                lineOnce(a, QStringLiteral("import:") + local, local + QStringLiteral(" yazılamadı: ") + r.error);
                ok = false;
            } else if (!r.missing) {
                lineOnce(a, QStringLiteral("get:") + answer,
                         errorLine(a, answer + QStringLiteral(" alınamadı: ") + r.error));
                ok = false;
            }
            continue;
        }
        a.addLine(answer + QStringLiteral(" alındı."));
        LocalSet& set = held(a.tables.ftpbilgi.get(), "ftpbilgi");
        bool found = false;
        for (set.first(); !set.eof(); set.next())
            if (!set.logical(QStringLiteral("drm")) &&
                LocalSet::same(set.value(QStringLiteral("gidendsy")), row.gidendsy) &&
                LocalSet::same(set.value(QStringLiteral("gidentrh")), row.gidentrh)) {
                found = true;
                break;
            }
        if (!found) continue;
        set.setValue(QStringLiteral("gelendsy"), answer);
        set.setValue(QStringLiteral("gelentrh"), QDateTime(a.clock.now().date(), QTime(0, 0)));
        set.setValue(QStringLiteral("drm"), QVariant(true));
        if (!a.tables.ftpbilgi->send(Adapter::Scope::Current, true)) {
            a.addLine(errorLine(a, answer + QStringLiteral(" için ftpbilgi kaydı yazılamadı: ") +
                                       a.tables.ftpbilgi->sendError()));
            ok = false;
        }
    }
    return ok;
}

struct Window {
    const char* job; // whose timer
    int IntegrationState::*own;
    int IntegrationState::*other;
    const char* start;
    const char* end;
    bool (*pass)(Assistant&);
};

const Window exportWindow{"export",  &IntegrationState::expryd, &IntegrationState::impryd, "exbastime", "exbittime",
                          exportPass};
const Window importWindow{"import",  &IntegrationState::impryd, &IntegrationState::expryd, "imbastime", "imbittime",
                          importPass};

void windowTick(Assistant& a, const Window& w) {
    JobTimer& timer = a.timer(QString::fromLatin1(w.job));
    bool restart = false;
    try {
        LocalSet& p = reread(a.tables.ftpparam.get(), "ftpparam");
        if (a.integration.fileyap != 0 || a.integration.*w.other != 0) return;
        timer.stop();
        restart = true;
        const QString now = a.clock.now().time().toString(QStringLiteral("HH:mm:ss"));
        if (beforeWindow(now, p.text(QString::fromLatin1(w.start)))) {
            timer.start();
            return;
        }
        if (settingsMissing(p)) {
            a.addLine(QStringLiteral("FTP bağlantı ayarları eksik..."));
            return; // off until the program starts again
        }
        if (beforeWindowEnd(now, p.text(QString::fromLatin1(w.end)))) noteRun(w.pass(a));
        timer.start();
    } catch (const DbError& e) {
        a.addLine(errorLine(a, e.message));
        if (restart) timer.start();
    } catch (const std::exception& e) {
        a.addLine(errorLine(a, QString::fromUtf8(e.what())));
        if (restart) timer.start();
    }
}

bool windowRun(Assistant& a, const Window& w) {
    LocalSet& p = reread(a.tables.ftpparam.get(), "ftpparam");
    if (a.integration.fileyap != 0 || a.integration.*w.other != 0) return true;
    if (settingsMissing(p)) {
        a.addLine(QStringLiteral("FTP bağlantı ayarları eksik..."));
        return false;
    }
    return w.pass(a);
}

void windowOpening(Assistant& a, const Window& w) {
    if (!a.tables.ftpparam || !a.tables.ftpparam->set()) return;
    LocalSet& p = held(a.tables.ftpparam.get(), "ftpparam");
    if (p.hasCurrent() && !p.text(QString::fromLatin1(w.start)).isEmpty() &&
        !p.text(QString::fromLatin1(w.end)).isEmpty())
        a.timer(QString::fromLatin1(w.job)).start();
}

} // namespace

bool exportPass(Assistant& a) {
    Busy busy(a.integration.expryd);
    return uploadPass(a);
}

bool importPass(Assistant& a) {
    Busy busy(a.integration.impryd);
    return downloadPass(a);
}

bool exportRun(Assistant& a) {
    return windowRun(a, exportWindow);
}
bool importRun(Assistant& a) {
    return windowRun(a, importWindow);
}
void ftp_expTick(Assistant& a) {
    windowTick(a, exportWindow);
}
void ftp_impTick(Assistant& a) {
    windowTick(a, importWindow);
}
void ftp_expOpening(Assistant& a) {
    windowOpening(a, exportWindow);
}
void ftp_impOpening(Assistant& a) {
    windowOpening(a, importWindow);
}
