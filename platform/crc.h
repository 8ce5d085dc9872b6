#pragma once

#include <QtGlobal>

// The CRC-32 of ZIP and gzip (crc_nix.cpp: ISA-L's carry-less multiply, several times zlib's
// rate; crc_win.cpp: zlib's). `crc` is what the bytes before gave, 0 for none.
quint32 crc32Of(quint32 crc, const char* data, qint64 length);
// The CRC of two pieces one after the other, from theirs and the second's length.
quint32 crc32Joined(quint32 first, quint32 second, qint64 secondLength);
