#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>

// The records of a ZIP archive holding one deflated entry at offset 0: the local header before
// the data, and after it the central directory and the end records. Entries that are or may grow
// past 4 GiB carry ZIP64 sizes (then the archive ends with the ZIP64 end records too).
struct ZipEntryHeader {
    QByteArray name; // UTF-8
    QDateTime modified;
    bool zip64 = false;
    quint32 crc = 0;
    quint64 size = 0;
    quint64 compressedSize = 0;
};

// Whether an entry of that many bytes is written with ZIP64 sizes; decided before its data is
// compressed, since the local header's length depends on it and deflate may grow data a little.
bool needsZip64(quint64 size);

// The local header; its length does not change once crc and sizes are known, so it can be written
// first with zeros and written again in place.
QByteArray localHeader(const ZipEntryHeader& e);
// Central directory, ZIP64 end records when needed, end of central directory; `dataEnd` is the
// offset just past the entry's data.
QByteArray archiveTrailer(const ZipEntryHeader& e, quint64 dataEnd);
