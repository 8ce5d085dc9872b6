/*
 * Turns Windows-style paths into paths of the running system and back into text for display. Paths
 * is built on a temporary root that stands for the drive, and the folders made there beforehand
 * decide which spelling comes out. Fixed paths always give a result, while a folder from a
 * settings row may be refused, which shows as an empty string.
 */
#include "platform/paths.h"
#include "tests/support/station.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(Paths, FixedPathsLiveUnderTheRootWhateverTheirCase) {
    TempDir root;
    QDir().mkpath(root.path() + "/TervanSQL/Database");
    QDir().mkpath(root.path() + "/TervanSQL/LOG");
    const Paths p(root.path());
    EXPECT_EQ(p.settingsFile(), root.path() + "/TervanSQL/giris.ini");
    EXPECT_EQ(p.systemDataFile(), root.path() + "/TervanSQL/Database/tervansys.mdf");
    // Parts found on disk take the spelling they have there, the others stay as asked: in the next
    // line "tervansql" becomes "TervanSQL", but "entegre" does not exist and is kept. The closing
    // separator is dropped.
    EXPECT_EQ(p.fixed("C:\\TERVANSQL\\LOG\\"), root.path() + "/TervanSQL/LOG");
    EXPECT_EQ(p.fixed("c:\\tervansql\\entegre\\exports\\"), root.path() + "/TervanSQL/entegre/exports");
    EXPECT_EQ(p.installFolder(), root.path() + "/TervanVizedar");
}

TEST(Paths, FoldersFromSettingsRowsAreAbsoluteOrRefused) {
    TempDir root;
    QDir().mkpath(root.path() + "/TervanSQL/Entegre/Export");
    const Paths p(root.path());
    const QString& r = root.path();
    const struct {
        const char* text;
        QString folder;
    } cases[] = {
        {"C:\\TervanSQL\\Entegre\\export\\", r + "/TervanSQL/Entegre/Export/"},
        {"  c:/TervanSQL/yeni/  ", r + "/TervanSQL/yeni/"},
        // Glued as the row says: no separator is added.
        {"C:\\exp", r + "/exp"},
        {"/var/tmp/../ihrac/", "/var/ihrac/"},
        {"", ""},
        {"   ", ""},
        {"export\\", ""},
        {"./export/", ""},
        {"..\\export\\", ""},
        {"C:export\\", ""},
        {"C:", ""},
        {"\\TervanSQL\\export\\", ""},
#ifdef Q_OS_WIN
        {"D:\\export\\", "D:/export/"},
#else
        // The test bench has one drive: every drive letter is under the root.
        {"D:\\export\\", r + "/export/"},
#endif
    };
    // A closing separator survives here, unlike in fixed(). Text that depends on a current folder
    // or drive, such as "C:export\" or "\TervanSQL\export\", must come back empty.
    for (const auto& c : cases)
        EXPECT_EQ(p.settingFolder(c.text), c.folder) << c.text;
}

// Lines show paths with the system's own separators, never Qt's forward slashes on Windows.
TEST(Paths, ShownWithTheSystemsSeparators) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
#ifdef Q_OS_WIN
        {"T:/Dışa Aktarım/A20270103.csv", "T:\\Dışa Aktarım\\A20270103.csv"},
        {"//NAS/yedek/DEMO_2027.zip", "\\\\NAS\\yedek\\DEMO_2027.zip"},
        {"\\\\?\\UNC\\NAS\\yedek\\x.zip", "\\\\NAS\\yedek\\x.zip"},
        {"\\\\?\\D:\\YEDEK\\x.bak", "D:\\YEDEK\\x.bak"},
#else
        {"/srv/ihrac/A20270103.csv", "/srv/ihrac/A20270103.csv"},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.shown)) << c.path;
}
