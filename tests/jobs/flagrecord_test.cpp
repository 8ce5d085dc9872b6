#include "jobs/flagrecord.h"
#include "platform/paths.h"
#include "tests/support/smalldisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A note that says a flag was changed is only worth keeping when it is whole: on a full disk the
// write must be refused, so the job does not change the flag it could not note.
TEST(FlagRecord, AFullDiskRefusesTheRecordAndLeavesNone) {
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir root;
    SmallDisk disk(root.filePath(QStringLiteral("TervanVizedar")), "16k");
    ASSERT_TRUE(disk.mounted) << "tmpfs mount needs root";
    const Paths paths(root.path());
    QFile filler(disk.dir + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();

    const QJsonObject data{{QStringLiteral("firma"), QString(200, QLatin1Char('A'))}};
    EXPECT_FALSE(writeFlagRecord(paths, QStringLiteral("online-X"), data));
    EXPECT_FALSE(readFlagRecord(paths, QStringLiteral("online-X")).has_value());

    QFile::remove(filler.fileName());
    EXPECT_TRUE(writeFlagRecord(paths, QStringLiteral("online-X"), data));
    const auto read = readFlagRecord(paths, QStringLiteral("online-X"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->value(QStringLiteral("firma")).toString(), QString(200, QLatin1Char('A')));
}
