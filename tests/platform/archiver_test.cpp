/*
 * Runs ZipArchiver on real files and reads the archives back through the test helpers and through
 * outside tools such as unzip, 7z and Python. The tests cover the entry's name and compression,
 * block boundaries and thread counts, Turkish names, a file beyond 4 GiB, and a disk that fills
 * up. A call gets the archive path without its extension plus the file to add, and the archive is
 * then looked for at that path with .zip appended. The full disk test has to mount a small disk,
 * which needs root.
 */
#include "platform/archiver.h"
#include "platform/zipdeflate.h"
#include "tests/support/resulttext.h"
#include "tests/support/smalldisk.h"
#include "tests/support/zipcheck.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

namespace {

// Replaces whatever the path held, which lets the size loop below reuse one file name for each of
// its sizes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

TEST(ZipArchiver, DeflatesTheFileUnderItsOwnNameWithoutFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The text case is 23 bytes repeated 2000 times, 46000 in all, so the ratio check below wants
    // it under 2300 compressed bytes. The other case is a file with no content at all.
    const std::vector<Case> cases = {{"a/b/text.bak", QByteArray("COPY satis FROM stdin;\n").repeated(2000)},
                                     {"a/b/empty.csv", QByteArray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        writeFile(file, c.bytes);
        ZipArchiver archiver;
        ASSERT_TRUE(archiver.installed());
        // Cutting four characters removes .bak or .csv, both of that length with the dot.
        const Result<> added = archiver.addFile(file.left(file.size() - 4), file);
        ASSERT_TRUE(added) << qPrintable(whyNot(added));

        const auto entries = readZip(file.left(file.size() - 4) + QStringLiteral(".zip"));
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ(entries->at(0).name, QFileInfo(file).fileName());
        EXPECT_EQ(entries->at(0).data, c.bytes);
        // An empty file has nothing to compress: its size / 20 is 0, and no compressed size can be
        // below that.
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(entries->at(0).method, ZIP_CM_DEFLATE);
            EXPECT_LT(entries->at(0).compressedSize, entries->at(0).size / 20);
        }
    }
}

// The same archiver first fails on a missing file and then succeeds once the file exists, so an
// earlier failure must not carry over into a later call.
TEST(ZipArchiver, ErrorTextIsForTheLastCallOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.bak"));
    ZipArchiver archiver;
    const Result<> missing = archiver.addFile(dir.filePath(QStringLiteral("x")), file);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().text.contains(file)) << qPrintable(missing.error().text);
    writeFile(file, "x");
    EXPECT_TRUE(archiver.addFile(dir.filePath(QStringLiteral("x")), file).has_value());
}

// Dump-like bytes: repeating rows with a stretch of random bytes in them, so blocks both match
// far back (the dictionary matters) and do not compress at all.
QByteArray dumpLike(qint64 size) {
    QByteArray out;
    out.reserve(size);
    // A fixed seed, so a given size yields the same bytes on each run and a failure can be
    // repeated.
    QRandomGenerator gen(7);
    for (quint32 row = 0; out.size() < size; ++row) {
        // Rows 899, 1799 and so on are each preceded by 4000 random bytes.
        if (row % 900 == 899) {
            for (int i = 0; i < 4000; ++i)
                out += char(gen.generate());
        }
        out += QByteArray::number(row) + "\t2026-03-07\tMotorin\t" + QByteArray::number(gen.bounded(100000)) + "\n";
    }
    // The loop adds whole rows and so overshoots; the cut gives the exact size the block boundary
    // cases depend on. Size 1 leaves just the "0" of row 0, and size 0 never enters the loop.
    out.truncate(size);
    return out;
}

// Gathers the entry from the pieces handed to the callback. The result of readEntry is not looked
// at here, so callers compare the bytes with what they archived.
QByteArray archivedData(const QString& archive) {
    QByteArray data;
    readEntry(archive, [&](const char* p, qint64 n) {
        data.append(p, n);
        return true;
    });
    return data;
}

// Sizes around the block size and its 32 KiB dictionary, on one and several threads: every tool
// reads back the same bytes, and the archive does not depend on the number of threads.
TEST(ZipArchiver, ParallelDeflateReadsBackEverywhere) {
    QTemporaryDir dir;
    // Taken from the compressor's own constant, so the sizes stay on the block edges if it
    // changes. The largest is five full blocks and a sixth of 32 KiB + 3 bytes, just longer than
    // the dictionary.
    const qint64 block = deflateBlockSize;
    for (const qint64 size :
         {qint64(0), qint64(1), qint64(32 * 1024), block - 1, block, block + 1, 5 * block + 32 * 1024 + 3}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = dumpLike(size);
        const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
        writeFile(file, bytes);
        // Holds the single-threaded archive as the reference, so 1 must stay first in the list of
        // thread counts.
        QByteArray first;
        for (const int threads : {1, 3}) {
            SCOPED_TRACE(threads);
            // One archive per thread count, t1.zip and t3.zip, both made from the same file, which
            // is not rewritten between them.
            const QString base = dir.filePath(QStringLiteral("t%1").arg(threads));
            ZipArchiver archiver(threads);
            const Result<> added = archiver.addFile(base, file);
            ASSERT_TRUE(added) << qPrintable(whyNot(added));
            const QString archive = base + QStringLiteral(".zip");
            EXPECT_EQ(archivedData(archive), bytes);
            const auto entries = readZip(archive, false);
            ASSERT_TRUE(entries && entries->size() == 1);
            EXPECT_EQ(entries->front().name, QStringLiteral("ABC_2026_2026_3_7.bak"));
            EXPECT_EQ(entries->front().method, ZIP_CM_DEFLATE);
            QFile f(archive);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            if (threads == 1) {
                first = f.readAll();
            } else {
                EXPECT_EQ(f.readAll(), first) << "the same archive on any number of threads";
                QString why;
                // Run for the second archive alone: it has just been compared byte for byte with
                // the first.
                EXPECT_TRUE(toolsAccept(archive, &why)) << qPrintable(why);
            }
        }
    }
}

// A Turkish file name comes out of every tool as it went in, and a tool that unpacks it makes a
// plain readable file.
TEST(ZipArchiver, TurkishNamesSurviveEveryTool) {
    QTemporaryDir dir;
    const QString name = QStringLiteral("ŞİRKETÇĞÜÖı_2026_2026_3_7.bak");
    writeFile(dir.filePath(name), "yedek");
    ZipArchiver archiver;
    ASSERT_TRUE(archiver.addFile(dir.filePath(QStringLiteral("arsiv")), dir.filePath(name)).has_value());
    const QString archive = dir.filePath(QStringLiteral("arsiv.zip"));
    QString why;
    EXPECT_TRUE(toolsAccept(archive, &why)) << qPrintable(why);
    // The unzip list stops at -d, which takes the folder as its next argument, while 7z wants the
    // folder joined to -o; the start call below completes each in its own way.
    for (const QStringList& unpack :
         {QStringList{QStringLiteral("/usr/bin/unzip"), QStringLiteral("-q"), archive, QStringLiteral("-d")},
          QStringList{QStringLiteral("/usr/bin/7z"), QStringLiteral("x"), archive}}) {
        SCOPED_TRACE(qPrintable(unpack.front()));
        // Each tool unpacks into its own folder, named after the program, so one cannot pass on
        // the files of the other.
        const QString out = dir.filePath(QFileInfo(unpack.front()).fileName());
        QProcess p;
        p.start(unpack.front(),
                unpack.mid(1) << (unpack.front().endsWith(QLatin1String("7z")) ? QStringLiteral("-o") + out : out));
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{name});
        QFile f(out + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("yedek"));
        // The unpacked file must be readable by other users too, not just by the one who ran the
        // tool.
        EXPECT_TRUE(f.permissions() & QFileDevice::ReadOther);
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist()[0])"), archive});
    ASSERT_TRUE(python.waitForFinished(60000));
    // Python prints the name with a line end, which trimmed() removes before the comparison.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), name);
}

// Past 4 GiB the sizes go into ZIP64 fields; a sparse file of zeros keeps it quick on disk.
TEST(ZipArchiver, FiveGiBSparseFileIsZip64) {
    QTemporaryDir dir;
    ASSERT_GT(QStorageInfo(dir.path()).bytesAvailable(), 1LL << 30) << "needs some room for the archive";
    // 5368709120 bytes, more than the 4294967295 that a 32-bit size field can hold.
    const qint64 size = 5LL << 30;
    const QString file = dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7.bak"));
    {
        QFile f(file);
        // Growing an empty file by resize writes no data, so on a file system with sparse files it
        // takes almost no space.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
    }
    QElapsedTimer t;
    t.start();
    ZipArchiver archiver(4);
    const Result<> added = archiver.addFile(dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7")), file);
    ASSERT_TRUE(added) << qPrintable(whyNot(added));
    std::printf("5 GiB of zeros archived in %.1f s\n", t.nsecsElapsed() / 1e9);
    const QString archive = dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7.zip"));

    const auto entries = readZip(archive, false);
    ASSERT_TRUE(entries && entries->size() == 1);
    EXPECT_EQ(entries->front().size, quint64(size));
    qint64 seen = 0;
    bool zeros = true;
    // The data is checked piece by piece, since 5 GiB should not be held in memory. The first byte
    // that is not zero ends the comparison and makes the callback return false.
    EXPECT_TRUE(readEntry(archive, [&](const char* p, qint64 n) {
        for (qint64 i = 0; i < n && zeros; ++i)
            zeros = p[i] == 0;
        seen += n;
        return zeros;
    }));
    EXPECT_TRUE(zeros);
    // Needed beside the zero check, which would also hold if too few bytes, or none, had been
    // delivered.
    EXPECT_EQ(seen, size);
    QString why;
    EXPECT_TRUE(toolsAccept(archive, &why)) << qPrintable(why);
}

// A disk that fills up mid-archive: an error naming the trouble, the earlier archive as it was,
// no temporary file left behind.
TEST(ZipArchiver, FullDiskKeepsTheEarlierArchive) {
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it, while the folder it sits in still exists.
    SmallDisk disk(dir.filePath(QStringLiteral("small")), "1m");
    ASSERT_TRUE(disk.mounted) << "needs root to mount a small disk";
    // 4 MiB of random bytes do not shrink, so the archive cannot fit on the 1 MiB disk. The source
    // file lies outside that disk, which leaves the archive as the one thing that runs out of
    // room.
    QByteArray random(4 << 20, Qt::Uninitialized);
    QRandomGenerator(3).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    const QString file = dir.filePath(QStringLiteral("x.bak"));
    writeFile(file, random);
    const QString base = disk.dir + QStringLiteral("/x");
    // Plain text is enough here: the test asks only that these bytes survive the failed run.
    writeFile(base + QStringLiteral(".zip"), "earlier archive");

    ZipArchiver archiver(2);
    const Result<> added = archiver.addFile(base, file);
    ASSERT_FALSE(added);
    // Looks for one word in any case, as in the system's "No space left on device", rather than
    // tying the test to a full sentence.
    EXPECT_TRUE(added.error().text.contains(QStringLiteral("space"), Qt::CaseInsensitive))
        << qPrintable(added.error().text);
    QFile earlier(base + QStringLiteral(".zip"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier archive"));
    // Hidden files are listed too, so a temporary file with a dot name would be caught.
    EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("x.zip")});
}

} // namespace
