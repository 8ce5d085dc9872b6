#include "platform/archiver.h"
#include "tests/support/zipcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zip.h>

namespace {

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
    const std::vector<Case> cases = {{"a/b/text.bak", QByteArray("COPY satis FROM stdin;\n").repeated(2000)},
                                     {"a/b/empty.csv", QByteArray()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        writeFile(file, c.bytes);
        ZipArchiver archiver;
        ASSERT_TRUE(archiver.installed());
        ASSERT_TRUE(archiver.addFile(file.left(file.size() - 4), file)) << qPrintable(archiver.errorText());
        EXPECT_TRUE(archiver.errorText().isEmpty());

        const auto entries = readZip(file.left(file.size() - 4) + QStringLiteral(".zip"));
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 1u);
        EXPECT_EQ(entries->at(0).name, QFileInfo(file).fileName());
        EXPECT_EQ(entries->at(0).data, c.bytes);
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(entries->at(0).method, ZIP_CM_DEFLATE);
            EXPECT_LT(entries->at(0).compressedSize, entries->at(0).size / 20);
        }
    }
}

TEST(ZipArchiver, ErrorTextIsForTheLastCallOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.bak"));
    ZipArchiver archiver;
    EXPECT_FALSE(archiver.addFile(dir.filePath(QStringLiteral("x")), file));
    EXPECT_TRUE(archiver.errorText().contains(file)) << qPrintable(archiver.errorText());
    writeFile(file, "x");
    EXPECT_TRUE(archiver.addFile(dir.filePath(QStringLiteral("x")), file));
    EXPECT_TRUE(archiver.errorText().isEmpty());
}

} // namespace
