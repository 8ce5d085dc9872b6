// The copy inside the system: piece by piece it moves every byte, each handle moved on; a pair of
// files it cannot copy is reported before a byte moves (the caller copies through a buffer), and a
// failure comes with its reason.
#include "platform/kernelcopy.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray pattern(qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((quint64(i) * 2654435761u) >> 21);
    return bytes;
}
} // namespace

#ifdef Q_OS_LINUX
TEST(KernelCopy, MovesEveryBytePieceByPieceAndReportsWhatItCannotDo) {
    TempDir dir;
    const QByteArray bytes = pattern((9 << 20) + 5);
    writeFile(dir.file("a.zip"), bytes);
    QFile in(dir.file("a.zip")), out(dir.file("b.zip"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    qint64 total = 0;
    Result<qint64> n;
    while ((n = copyInKernel(int(in.handle()), int(out.handle()), 4 << 20)) && *n > 0)
        total += *n;
    ASSERT_TRUE(n) << n.error().text.toStdString();
    EXPECT_EQ(*n, 0);
    EXPECT_EQ(total, bytes.size());
    out.close();
    EXPECT_EQ(readFile(dir.file("b.zip")), bytes);

    // A file opened to append cannot be spliced into: nothing moves, so a buffer can take over.
    ASSERT_TRUE(in.seek(0));
    QFile appended(dir.file("c.zip"));
    ASSERT_TRUE(appended.open(QIODevice::Append | QIODevice::Unbuffered));
    EXPECT_EQ(copyInKernel(int(in.handle()), int(appended.handle()), 4 << 20), kernelCopyUnavailable);
    appended.close();
    EXPECT_EQ(QFile(dir.file("c.zip")).size(), 0);

    // Into a file open only for reading: a failure, with the system's reason.
    QFile readOnly(dir.file("b.zip"));
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    const Result<qint64> refused = copyInKernel(int(in.handle()), int(readOnly.handle()), 4 << 20);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().text.isEmpty());
}
#else
TEST(KernelCopy, IsLeftToTheBufferHere) {
    TempDir dir;
    writeFile(dir.file("a.zip"), pattern(1000));
    QFile in(dir.file("a.zip")), out(dir.file("b.zip"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(copyInKernel(int(in.handle()), int(out.handle()), 4 << 20), kernelCopyUnavailable);
}
#endif
