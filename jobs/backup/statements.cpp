/*
 * Builds SQL texts and runs none; a caller binds its values in the order of the marks.
 */
#include "jobs/backup/statements.h"

QString backupCall() {
    return QStringLiteral("{call yedekle(?, ?)}");
}

QString verifiedNote(std::optional<bool> verified) {
    const QString value = verified ? QString::number(*verified ? 1 : 0) : QStringLiteral("NULL");
    return QStringLiteral("UPDATE backups SET dogrulandi = %1 WHERE dosya = ?").arg(value);
}

QString countsNote() {
    return QStringLiteral("UPDATE backups SET sayimlar = ? WHERE dosya = ?");
}

QString rowCount(const QString& table) {
    // A table name cannot be a bound value, so it goes into the text as given.
    return QStringLiteral("SELECT COUNT(*) FROM ") + table;
}
