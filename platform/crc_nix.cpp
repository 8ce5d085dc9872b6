/*
 * Computes and joins CRC-32 values, with ISA-L doing the computing and zlib the joining.
 */
#include "platform/crc.h"

#include <algorithm>
#include <isa-l/crc.h>
#include <zlib.h>

quint32 crc32Of(quint32 crc, const char* data, qint64 length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    while (length > 0) {
        // A 2.5 GiB buffer takes three rounds of 1, 1 and 0.5 GiB.
        const auto n = std::min<qint64>(length, 1 << 30);
        crc = crc32_gzip_refl(crc, bytes, quint64(n));
        bytes += n;
        length -= n;
    }
    return crc;
}

quint32 crc32Joined(quint32 first, quint32 second, qint64 secondLength) {
    return quint32(crc32_combine(first, second, z_off_t(secondLength)));
}
