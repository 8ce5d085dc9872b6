#pragma once

#include <QByteArray>
#include <QString>
#include <future>

// An integration file and its copy written whole under temporary names beside their final ones
// and forced to the disk, on a worker thread, while the file before it is being marked. They
// take their final names only in their turn.
struct PreparedFile {
    enum class Outcome { Ok, NotCreated, ShortWrite };
    QString mainTemp, copyTemp;
    Outcome main = Outcome::Ok;
    Outcome copy = Outcome::Ok;
    QString why; // the system's reason for a short write

    // Removes what is left under the temporary names.
    void discard() const;
};

// The header line and `body` (which must outlive the work) into both temporaries.
std::future<PreparedFile> prepareFile(const QString& mainTemp, const QString& copyTemp, const QByteArray* body);
