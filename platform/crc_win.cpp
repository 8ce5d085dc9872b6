/*
 * Computes and joins CRC-32 values with zlib.
 */
#include "platform/crc.h"

#include <algorithm>
#include <zlib.h>

quint32 crc32Of(quint32 crc, const char* data, qint64 length) {
    const auto* bytes = reinterpret_cast<const Bytef*>(data);
    while (length > 0) {
        // zlib takes a 32-bit length here, so longer buffers go in 1 GiB pieces, each continuing
        // from the last CRC.
        const auto n = std::min<qint64>(length, 1 << 30);
        crc = quint32(crc32(crc, bytes, uInt(n)));
        bytes += n;
        length -= n;
    }
    return crc;
}

quint32 crc32Joined(quint32 first, quint32 second, qint64 secondLength) {
    return quint32(crc32_combine(first, second, z_off_t(secondLength)));
}
