#include "app/commandline.h"
#include "config/installsettings.h"
#include "platform/owneronly.h"
#include "platform/paths.h"
#include "platform/servicecode.h"
#include "tests/support/station.h"
#include "tests/support/wine.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct CodeRun {
    int code;
    QByteArray out;
};

CodeRun setCode(const QString& root, const QByteArray& input) {
    QProcess p;
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", root, "--set-service-code"});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError()};
}
} // namespace

TEST(SetServiceCode, StoresOnlyTheHashOwnerOnlyAndNeverPrintsTheCode) {
    TempDir root;
    const CodeRun r = setCode(root.path(), "  Gizli Kod 4711 \n");
    EXPECT_EQ(r.code, 0) << r.out.constData();
    EXPECT_FALSE(r.out.contains("4711"));
    const QString ini = Paths(root.path()).installSettingsFile();
    {
        // Closed again: on Windows an open file cannot be replaced.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("4711"));
    }
    EXPECT_OWNER_ONLY(ini);
    const QString hash = InstallSettings::load(ini).serviceCodeHash;
    EXPECT_TRUE(servicecode::matches(hash, "Gizli Kod 4711"));

    // A new code replaces the old one; an empty one changes nothing.
    EXPECT_EQ(setCode(root.path(), "Yeni").code, 0);
    EXPECT_TRUE(servicecode::matches(InstallSettings::load(ini).serviceCodeHash, "Yeni"));
    EXPECT_FALSE(servicecode::matches(InstallSettings::load(ini).serviceCodeHash, "Gizli Kod 4711"));
    EXPECT_EQ(setCode(root.path(), "   \n").code, 2);
    EXPECT_EQ(setCode(root.path(), "").code, 2);
    EXPECT_TRUE(servicecode::matches(InstallSettings::load(ini).serviceCodeHash, "Yeni"));

    EXPECT_FALSE(CommandLine::parse({"ruradiz", "--set-service-code", "--run", "exyenile"}).error.isEmpty());
    EXPECT_TRUE(CommandLine::parse({"ruradiz", "--set-service-code"}).setServiceCode);
}
