// The CRC-32 of the copies off the machine: the ZIP value, the same whether a file is taken in
// one piece, chained piece by piece, or joined from pieces checked apart.
#include "platform/crc.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <zlib.h>

TEST(Crc32, IsZipsCrcWholeChainedOrJoined) {
    EXPECT_EQ(crc32Of(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc32Of(0, "", 0), 0u);
    QByteArray data(5 * 1024 * 1024 + 13, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((unsigned(i) * 2654435761u) >> 23);
    const quint32 whole = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    EXPECT_EQ(crc32Of(0, data.constData(), data.size()), whole);
    // Cuts at the start, off any word boundary, and at the end.
    for (const qint64 cut : {qint64(0), qint64(1), qint64(4099), qint64(4 << 20), qint64(data.size())}) {
        SCOPED_TRACE(cut);
        const quint32 first = crc32Of(0, data.constData(), cut);
        EXPECT_EQ(crc32Of(first, data.constData() + cut, data.size() - cut), whole);
        EXPECT_EQ(crc32Joined(first, crc32Of(0, data.constData() + cut, data.size() - cut), data.size() - cut), whole);
    }
}
