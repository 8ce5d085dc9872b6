/*
 * Reads the version resource of small fixture programs and derives build numbers from it, then
 * does the same for the names of remote files. The resource is read by path for the expected
 * values and errors, and parsed from bytes in memory for the damaged copies. Both ways to a build
 * number meet in renewalnames: installedBuild takes it from a program's version, buildNumber from
 * a remote name.
 */
#include "jobs/renewal/names.h"
#include "platform/peversion.h"
#include "tests/support/station.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QString fixture(const char* name) {
    // The macro must expand to a string literal, because it is joined with "/" while compiling.
    return QStringLiteral(RURADIZ_PE_FIXTURES "/") + QLatin1String(name);
}

QByteArray bytesOf(const char* name) {
    QFile f(fixture(name));
    // A fixture that cannot be opened is reported here but still yields an empty array, so callers
    // have to check the size.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
} // namespace

TEST(VersionResource, ProductNameVersionAndBuildOfEachFixture) {
    struct Case {
        const char* file;
        const char* name;
        const char* version;
        long long build;
    } cases[] = {
        {"tervan64.exe", "TERVAN", "5.2.123.0", 123},
        {"tervan32.exe", " TERVAN ", "5.2.123.0", 123},
        // No "." in the text: the fixed numbers (5,2,124,0 here) give the build.
        {"commas32.exe", "TERVAN", "5, 2, 123, 0", 124},
        {"twoparts64.exe", "TERVAN", "5.2", 0},
    };
    for (const Case& c : cases) {
        const Result<ProgramVersion> r = readVersionResource(fixture(c.file));
        ASSERT_TRUE(r) << c.file << ": " << qPrintable(r.error().text);
        EXPECT_EQ(r->productName, QString::fromUtf8(c.name)) << c.file;
        EXPECT_EQ(r->productVersion, QString::fromUtf8(c.version)) << c.file;
        EXPECT_TRUE(r->hasFixed) << c.file;
        EXPECT_EQ(renewalnames::installedBuild(*r), c.build) << c.file;
    }
}

TEST(VersionResource, MissingProgramNoResourceAndNonProgramAreClearErrors) {
    TempDir dir;
    QFile text(dir.file("TERVAN.exe"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Starts with the "MZ" of a real program and is longer than the 64-byte DOS header, so neither
    // the first letters nor the length may be enough to accept it.
    text.write("MZ this is not a program at all, only text pretending.................................");
    text.close();
    struct Case {
        QString path;
        const char* error;
    } cases[] = {
        {dir.file("yok.exe"), "dosya yok"},
        {fixture("noversion64.exe"), "sürüm bilgisi yok"},
        {dir.file("TERVAN.exe"), "Windows programı değil"},
    };
    for (const Case& c : cases) {
        const Result<ProgramVersion> r = readVersionResource(c.path);
        ASSERT_FALSE(r) << qPrintable(c.path);
        EXPECT_EQ(r.error().text, QString::fromUtf8(c.error)) << qPrintable(c.path);
    }
}

// A damaged or hostile program may claim any offset or length: every cut and every changed byte
// must end in a result or an error, never a read outside the file.
TEST(VersionResource, TruncatedAndCorruptedProgramsNeverReadOutOfBounds) {
    for (const char* name : {"tervan64.exe", "tervan32.exe"}) {
        const QByteArray good = bytesOf(name);
        // With an empty fixture both loops below would run zero times and the test would pass
        // without checking anything.
        ASSERT_GT(good.size(), 1000);
        // The result is dropped on purpose: a cut may parse or fail, and what counts is that the
        // call returns.
        for (qsizetype n = 0; n < good.size(); n += 7)
            (void)parseVersionResource(good.left(n));
        for (qsizetype i = 0; i < good.size(); ++i) {
            // Zero, all bits set and the largest positive signed byte push offsets and lengths to
            // their extremes, one byte at a time.
            for (const char value : {'\x00', '\xff', '\x7f'}) {
                QByteArray bad = good;
                bad[i] = value;
                const Result<ProgramVersion> r = parseVersionResource(bad);
                EXPECT_TRUE(r || !r.error().text.isEmpty());
            }
        }
    }
}

TEST(RenewalNames, BuildsStagedNamesAndTheCut) {
    struct Case {
        const char* remote;
        long long build;
        const char* staged;
    } cases[] = {
        {"TERVAN_123.ex", 123, "TERVAN.exe"}, {"TERVANSYS_124.ex", 124, "TERVANSYS.exe"},
        {"README.ex", 0, "README.ex.exe"},    {"TERVAN_12a_9.ex", 12, "TERVAN.exe"},
        {"TERVAN_x12.ex", 0, "TERVAN.exe"},   {"TERVAN_.ex", 0, "TERVAN.exe"},
        {"TERVAN_5.2.ex", 5, "TERVAN.exe"},   {"TERVAN_99999999999999999999999.ex", 999999999999999LL, "TERVAN.exe"},
    };
    // The number starts after the first underscore and ends at the first non-digit:
    // "TERVAN_12a_9.ex" gives 12, not 9, and "TERVAN_x12.ex" gives 0. Twenty-three nines would
    // overflow 64 bits and come out as fifteen. A name without an underscore is staged whole, with
    // ".exe" added.
    for (const Case& c : cases) {
        EXPECT_EQ(renewalnames::buildNumber(QString::fromUtf8(c.remote)), c.build) << c.remote;
        EXPECT_EQ(renewalnames::stagedName(QString::fromUtf8(c.remote)), QString::fromUtf8(c.staged)) << c.remote;
    }
    // 65 characters are cut to 50; a shorter name passes through unchanged.
    const QString longName = QString(60, QLatin1Char('A')) + QStringLiteral("_1.ex");
    EXPECT_EQ(renewalnames::cut(longName).size(), 50);
    EXPECT_EQ(renewalnames::cut(QStringLiteral("TERVAN_1.ex")), QStringLiteral("TERVAN_1.ex"));
}

TEST(RenewalNames, HostileRemoteNamesAreRefused) {
    // Separators, a drive colon and ".." could lead out of the intended folder, and a line break
    // would end an FTP command and begin another. Blanks and Turkish letters are allowed.
    for (const char* bad : {"..\\TERVAN_1.ex", "../TERVAN_1.ex", "a/b_1.ex", "a\\b_1.ex", "C:TERVAN_1.ex", "..",
                            "TERVAN_1.ex\r\nDELE x", "", "x..y_1.ex"})
        EXPECT_FALSE(renewalnames::safeRemoteName(QString::fromUtf8(bad))) << bad;
    for (const char* good : {"TERVAN_124.ex", "README.ex", "Tervan Şube_3.ex"})
        EXPECT_TRUE(renewalnames::safeRemoteName(QString::fromUtf8(good))) << good;
}
