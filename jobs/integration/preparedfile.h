#pragma once

#include "base/executor.h"
#include "config/result.h"

#include <QByteArray>
#include <QString>

// An integration file and its copy written whole under temporary names beside their final ones
// and forced to the disk, on a worker thread, while the file before it is being marked. They
// take their final names only in their turn.
struct PreparedFile {
    QString mainTemp, copyTemp;
    // Each written whole, or why not: not created, nothing written (Then::GoOn: the run may go on
    // without a copy), or a short write, the system's reason (Then::EndRun: no file).
    Result<> main, copy;

    // Removes what is left under the temporary names.
    void discard() const;
};

// The header line and `body` (which must outlive the work) into both temporaries.
Future<PreparedFile> prepareFile(const QString& mainTemp, const QString& copyTemp, const QByteArray* body);
