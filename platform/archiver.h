#pragma once

#include "config/result.h"

#include <QString>
#include <QStringList>

// The archiver that packs a file into a ZIP archive beside it. An interface so tests can put
// a failing or missing archiver in its place.
class Archiver {
public:
    virtual ~Archiver() = default;
    virtual bool installed() const = 0;
    // Writes archiveBase + ".zip" holding the one file under its own file name, without folders,
    // replacing an archive of that name. The archive appears whole or not at all: an existing one
    // stays as it was when the new one cannot be written.
    virtual Result<> addFile(const QString& archiveBase, const QString& filePath) = 0;
};

// Built into the program: always installed. Deflate at the normal level on `threads` threads into
// one entry; the file is streamed from disk, so memory does not grow with its size, and ZIP64 is
// used past 4 GB. 0 threads: the default (half the cores, at most 4).
class ZipArchiver : public Archiver {
public:
    static constexpr int normalLevel = 6;

    explicit ZipArchiver(int threads = 0);
    bool installed() const override { return true; }
    Result<> addFile(const QString& archiveBase, const QString& filePath) override;

private:
    int threads;
};

// The names of the files an archive holds, as stored; empty when it cannot be read as a ZIP.
QStringList archivedNames(const QString& archivePath);

// Reads the archive's one entry back whole through libzip, which checks its CRC, and compares it
// with the file it was made from. A Failure with the reason unless the archive holds exactly the file.
Result<> compareArchived(const QString& archivePath, const QString& filePath);

// The unpacked size of the archive's one entry; -1 when it cannot be read as such an archive.
qint64 archivedSize(const QString& archivePath);

// Unpacks the archive's one entry, which must be named `entryName` unless that is empty, into `targetPath` (created
// anew), reading it through to its CRC. A Failure with the reason unless the file was written
// whole; a file left half-written is removed.
Result<> extractArchived(const QString& archivePath, const QString& entryName, const QString& targetPath);
