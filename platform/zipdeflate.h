#pragma once

#include "config/result.h"

#include <QString>
#include <QtGlobal>
#include <functional>

// Raw deflate of a whole input on several threads into one stream, as a ZIP entry holds it. The
// input is cut into blocks; each block is compressed on its own, primed with the 32 KiB before it
// as its dictionary, and ends on a byte boundary (a sync flush), so the blocks joined in order are
// one deflate stream; only the last one is finished. The CRC-32 of the blocks is combined.
struct Deflated {
    quint32 crc = 0;
    quint64 bytesIn = 0;
    quint64 bytesOut = 0;
};

struct DeflateIo {
    // Reads up to `max` bytes; 0 at the end, -1 on an error (the reader keeps its text).
    std::function<qint64(char* into, qint64 max)> read;
    // Writes all `size` bytes or says false.
    std::function<bool(const char* data, qint64 size)> write;
    std::function<QString()> readError;
    std::function<QString()> writeError;
};

// The input must be exactly `size` bytes long: the block holding its last byte is the one that
// finishes the stream, and an input that turns out longer or shorter is an error.
Result<Deflated> deflateParallel(const DeflateIo& io, quint64 size, int threads, int level);

// Half the cores, at least 1 and at most 4: the database server works at night too.
int defaultDeflateThreads();

constexpr qint64 deflateBlockSize = 128 * 1024;
