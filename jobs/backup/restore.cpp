/*
 * Turns a backup file into a new database on the server, and takes and encodes the row counts that
 * a later comparison needs. restoreCommand goes the whole way: name, existence, a .bak from
 * restoreSource, then restoreInto, with a line logged for the outcome. restoreInto checks
 * existence again itself and drops what it began when the restore fails. Both expect errors thrown
 * on the way to the server and turn them into results through attempt; countMainTables leaves that
 * to its caller. A RestoreSource owns its unpacked file, so it must outlive the restore that reads
 * it.
 */
#include "jobs/backup/restore.h"

#include "jobs/backup/statements.h"
#include "jobs/backup/yedekle.h"
#include "jobs/jobcontext.h"
#include "platform/archiver.h"
#include "platform/tempfiles.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"
#include "vcxler/failure.h"
#include "vcxler/serverquery.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

namespace {
// The cards and movements of fuels, oils, goods and current accounts.
const QStringList mainTables{QStringLiteral("ayakit"),   QStringLiteral("tank"),     QStringLiteral("ahareket"),
                             QStringLiteral("yag"),      QStringLiteral("yhareket"), QStringLiteral("emtia"),
                             QStringLiteral("ehareket"), QStringLiteral("cari"),     QStringLiteral("chareket")};

// Values are bound by position, so their order must be that of the statement's placeholders. No
// rows are handed back; success means that the statement ran and its remaining results were read
// through without an error.
Result<> exec(Connection& server, const QString& statement, const QVariantList& values = {}) {
    ServerQuery q(server.db());
    q.setForwardOnly(true);
    if (!q.prepare(statement)) return failed(toDbError(q.lastError()).message);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) return failed(toDbError(q.lastError()).message);
    // A statement may report a fault in a later result (RESTORE's messages, DBCC's findings).
    if (!q.drain()) return failed(toDbError(q.lastError()).message);
    return {};
}

// "[dd/mm/yyyy ] " + text; a refusal unless said otherwise.
Activity line(const JobContext& c, const QString& text, Activity::Kind kind = Activity::Kind::Error) {
    return dayLine(kind, c.clock.now(), text);
}

// The T-SQL restore places each file of the backup anew, named for the new database.
Result<QVariantList> fileMoves(Connection& server, const Dialect& d, const QString& bak, const QString& database) {
    QVariantList moves;
    // A dialect without a file list needs no moves, and restoreInto then passes a count of 0.
    if (d.backupFileList().isEmpty()) return moves;
    QString dataFolder, logFolder;
    {
        // The block ends this query before the next one is opened on the same connection.
        ServerQuery q(server.db());
        if (!q.exec(d.defaultFileFolders()) || !q.next()) return failed(toDbError(q.lastError()).message);
        dataFolder = q.value(0).toString();
        logFolder = q.value(1).toString();
    }
    ServerQuery q(server.db());
    q.setForwardOnly(true);
    if (!q.prepare(d.backupFileList())) return failed(toDbError(q.lastError()).message);
    q.addBindValue(bak);
    if (!q.exec()) return failed(toDbError(q.lastError()).message);
    // The columns are found by name, and a list lacking either one is refused rather than read by
    // position.
    const int logical = q.record().indexOf(QStringLiteral("LogicalName"));
    const int type = q.record().indexOf(QStringLiteral("Type"));
    if (logical < 0 || type < 0) return failed(QStringLiteral("yedeğin dosya listesi okunamadı"));
    // The number counts data and log files together, which keeps the names apart. For a database
    // "x" with data, log and a second data file the names are x_0.mdf, x_1.ldf and x_2.ndf. Folder
    // and name are joined as they are, so the folder text must end with its separator.
    for (int i = 0; q.next(); ++i) {
        const bool log = q.value(type).toString().trimmed() == QLatin1String("L");
        const QString ext = log ? QStringLiteral(".ldf") : (i == 0 ? QStringLiteral(".mdf") : QStringLiteral(".ndf"));
        // Two values for each file, the logical name and then the new path; restoreInto relies on
        // the pairs when it halves the size.
        moves << q.value(logical).toString()
              << (log ? logFolder : dataFolder) + database + QStringLiteral("_%1").arg(i) + ext;
    }
    return moves;
}
} // namespace

TableCounts countMainTables(const JobContext& c, const QString& database) {
    TableCounts counts;
    // Opening the connection may throw out of the function, while a failed query drops just its
    // own table. The result can therefore be empty without an error.
    const std::unique_ptr<Connection> connection = c.openOdbc(database);
    for (const QString& table : mainTables) {
        ServerQuery q(connection->db());
        q.setForwardOnly(true);
        // A table the company lacks is no count; the names are the program's own.
        if (q.exec(rowCount(table)) && q.next()) counts[table] = q.value(0).toLongLong();
    }
    return counts;
}

// The tables come in the map's order, by name. An empty map gives an empty text, which noteCounts
// stores as NULL and parseCounts reads as no counts.
QString formatCounts(const TableCounts& counts) {
    QStringList parts;
    for (const auto& [table, n] : counts)
        parts << table + QLatin1Char('=') + QString::number(n);
    return parts.join(QLatin1Char(';'));
}

// All or nothing: one bad part rejects the whole text, so a damaged note is not taken for a
// shorter list.
std::optional<TableCounts> parseCounts(const QString& text) {
    if (text.trimmed().isEmpty()) return std::nullopt;
    TableCounts counts;
    for (const QString& part : text.trimmed().split(QLatin1Char(';'))) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        bool ok = false;
        // The name may not be empty: "=5" has its sign at 0, so ok stays false and the text is
        // refused. A trailing semicolon leaves an empty part, refused likewise, and "cari=-1"
        // parses but fails the range check. Of a table named twice the later number stands.
        const qint64 n = eq > 0 ? part.mid(eq + 1).toLongLong(&ok) : 0;
        if (!ok || n < 0) return std::nullopt;
        counts[part.left(eq)] = n;
    }
    return counts;
}

// Best effort: the result of attempt is dropped, so a lost note does not disturb the caller.
void noteCounts(const JobContext& c, const QString& backupPath, const QString& counts) {
    (void)attempt([&] {
        const std::unique_ptr<Connection> connection = c.openOdbc(QStringLiteral("tervansys"));
        ServerQuery q(connection->db());
        if (q.prepare(countsNote())) {
            // A null variant typed as a string binds as NULL. The counts come before the path, as
            // the statement's placeholders expect them.
            q.addBindValue(counts.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(counts));
            q.addBindValue(backupPath);
            q.exec();
        }
    });
}

// Not being able to ask is kept apart from "no", so that an unreachable server is not taken for a
// free name.
Result<bool> databaseExists(Connection& server, const QString& database) {
    ServerQuery q(server.db());
    q.setForwardOnly(true);
    if (!q.prepare(Dialect::of(server.db()).databaseExists()))
        return std::unexpected(Failure::from(toDbError(q.lastError())));
    q.addBindValue(database);
    if (!q.exec() || !q.next()) return std::unexpected(Failure::from(toDbError(q.lastError())));
    return q.value(0).toLongLong() > 0;
}

// The name goes into the text of the create and drop statements, so callers must have passed it
// through usableDatabaseName first.
Result<> restoreInto(const JobContext& c, const QString& bak, const QString& database) {
    Result<> done;
    bool started = false; // a database of that name may be there now, made by this restore
    const Result<> reached = attempt([&] {
        const std::unique_ptr<Connection> server = c.openOdbc(QStringLiteral("tervansys"));
        const Dialect d = Dialect::of(server->db());
        const Result<bool> exists = databaseExists(*server, database);
        if (!exists || *exists) {
            done = exists ? failed(database + QStringLiteral(" veritabanı zaten var; üzerine yazılmaz"))
                          : std::unexpected(exists.error());
            return;
        }
        const Result<QVariantList> moves = fileMoves(*server, d, bak, database);
        if (!moves) {
            done = std::unexpected(moves.error());
            return;
        }
        if (const QString create = d.createDatabase(database); !create.isEmpty())
            if (done = exec(*server, create); !done) return;
        // Set after the create, because a failed create proves nothing about whose database is
        // there, and before the restore, because a restore that breaks off may leave one behind.
        started = true;
        // Two files give four values in moves, so the dialect is told 2. The bound order is
        // database, backup file, then the pairs.
        done = exec(*server, d.restoreDatabase(int(moves->size() / 2)), QVariantList{database, bak} + *moves);
    });
    // A thrown error replaces done, which may still hold its initial success. The drop that
    // follows discards its own result, so the caller learns why the restore failed.
    if (!reached) done = reached;
    // Only a database this restore made is dropped again.
    if (!done && started) (void)dropDatabase(c, database);
    return done;
}

// The statements run in order even after one has failed, and the last one decides the result.
Result<> dropDatabase(const JobContext& c, const QString& database) {
    Result<> done;
    const Result<> reached = attempt([&] {
        const std::unique_ptr<Connection> server = c.openOdbc(QStringLiteral("tervansys"));
        for (const QString& statement : Dialect::of(server->db()).dropDatabase(database))
            done = exec(*server, statement);
    });
    return reached ? done : reached;
}

// A .bak given by the caller has no temporary, so it is left alone. Moving a source empties the
// old one's temporary, so the file is removed once, by the last holder.
RestoreSource::~RestoreSource() {
    if (!temporary.isEmpty()) QFile::remove(temporary);
}

Result<RestoreSource> restoreSource(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return failed(path + QStringLiteral(": dosya yok"));
    RestoreSource source;
    // The server reads the path: an absolute one stays as written (the backup folder's form).
    const QString file = info.isAbsolute() ? path : info.absoluteFilePath();
    if (path.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive)) {
        source.bak = file;
        return source;
    }
    if (!path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return failed(path + QStringLiteral(": .bak ya da .zip değil"));
    const QString folder = QFileInfo(file).path();
    removeDeadTemporaries(folder, QStringLiteral("geri"));
    // Noted before the unpacking, so that a partly written file is removed when extraction fails
    // and source goes out of scope.
    source.temporary = temporaryPath(folder, QStringLiteral("geri")) + QStringLiteral(".bak");
    if (const Result<> extracted = extractArchived(file, QString(), source.temporary); !extracted)
        return std::unexpected(extracted.error());
    source.bak = source.temporary;
    return source;
}

bool restoreCommand(JobContext& c, const QString& file, const QString& database) {
    const QString refused = database + QStringLiteral(" geri yüklenemedi: ");
    // Checked first, since the name later becomes part of statement text.
    if (const Result<> name = usableDatabaseName(database); !name) {
        c.activityLog().add(line(c, refused + QStringLiteral("veritabanı adı kullanılamaz (") + name.error().text +
                                        QStringLiteral(").")));
        return false;
    }
    // Refused before the archive is unpacked: the name is the commonest mistake.
    const Result<bool> exists = flat(attempt([&] {
        const std::unique_ptr<Connection> server = c.openOdbc(QStringLiteral("tervansys"));
        return databaseExists(*server, database);
    }));
    if (!exists) {
        c.activityLog().add(line(c, refused + exists.error().text));
        return false;
    }
    if (*exists) {
        c.activityLog().add(line(c, refused + database + QStringLiteral(" veritabanı zaten var; üzerine yazılmaz.")));
        return false;
    }
    const Result<RestoreSource> source = restoreSource(file);
    if (!source) {
        c.activityLog().add(line(c, refused + source.error().text));
        return false;
    }
    // source lives to the end of the function, so the unpacked .bak stays on disk while the server
    // reads it.
    if (const Result<> done = restoreInto(c, source->bak, database); !done) {
        c.activityLog().add(line(c, refused + done.error().text));
        return false;
    }
    c.activityLog().add(line(
        c, QFileInfo(file).fileName() + QStringLiteral(" ") + database + QStringLiteral(" veritabanına geri yüklendi."),
        Activity::Kind::Information));
    return true;
}
