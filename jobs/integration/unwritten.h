#pragma once

#include "config/result.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

// The lines of one company and file name that are not yet written, as one read of the system
// database gives them: their bytes ready for the file, and the numbers to mark.
struct UnwrittenFile {
    QString firma, dosyaadi; // surrounding blanks removed
    bool nullName = false;   // a row of it has no company or no file name
    long long firstSno = 0;
    qsizetype lines = 0;
    // Every line in Windows-1254 with its CR LF; dropped once a line is refused.
    QByteArray body;
    // The first line that cannot go into a file: a character outside Windows-1254, or a control
    // character, which would end or bend a record.
    struct Refusal {
        long long sno = 0;
        bool control = false;
    };
    std::optional<Refusal> refused;
    // The numbers to mark, under the company and file name as stored (trailing blanks dropped).
    struct Stored {
        QString firma, dosyaadi;
        std::vector<long long> snos;
    };
    std::vector<Stored> stored;
};

// One forward-only read of the unwritten rows, only the columns written and marked. Companies
// come in the order of their first rows, and in each its file names likewise.
Result<std::vector<UnwrittenFile>> readUnwritten(QSqlDatabase db);
