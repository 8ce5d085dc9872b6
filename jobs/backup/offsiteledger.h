#pragma once

#include "config/result.h"

#include <QDateTime>
#include <QString>
#include <vector>

class Paths;

// One verified archive and its copy off the machine.
struct OffsiteEntry {
    QString database;
    QString archive;      // the archive's full path at home
    QString name;         // its file name at the destination
    QDateTime owedSince;  // when it was verified
    QDateTime lastTry;    // invalid while never tried
    QDateTime copiedAt;   // invalid while the copy is owed
    QString error;        // why the last try failed; empty after a copy
    bool retired = false; // removed from the destination by keep_days, or given up (its archive gone)
    bool owed() const { return !copiedAt.isValid() && !retired; }
};

// The durable record of the copies owed and made, so that a copy that failed, or one cut off by a
// kill, is made by the next run, and so that only copies this program made are ever retired. One
// JSON file in the installation folder, written whole; a file that cannot be read is left as it
// is and every call says so.
class OffsiteLedger {
public:
    explicit OffsiteLedger(QString file) : path(std::move(file)) {}
    static QString fileOf(const Paths& paths);

    Result<std::vector<OffsiteEntry>> entries() const;
    // A newly verified archive: owed, whatever an earlier archive of that name was.
    Result<> owe(const QString& database, const QString& archive, const QDateTime& when);
    // Writes `e` in place of the entry of the same database and name.
    Result<> update(const OffsiteEntry& e);

private:
    QString path;
};
