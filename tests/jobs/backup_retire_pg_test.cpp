// Old backups retired at the end of a good run, over days of a fake clock, with hostile neighbours
// in the folder; and the backup file given up once its archive is verified.
#include "jobs/backup/yedekle.h"
#include "jobs/backup/zip.h"
#include "jobs/history/backupstate.h"
#include "jobs/systemtables.h"
#include "tests/support/assistantfixture.h"
#include "vcxler/adapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void flipMiddleByte(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 middle = f.size() / 2;
    char c = 0;
    ASSERT_TRUE(f.seek(middle) && f.getChar(&c) && f.seek(middle) && f.putChar(char(~c)));
}

void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

class BackupRetire : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* c : {"ABC_2026", "XYZ_2026"})
            Station::shared().addCompany(c);
    }
    void SetUp() override {
        folder = Station::shared().dir() + "/yedek/";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The server writes the dump as its own user.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        sql("DELETE FROM firmalar; DELETE FROM backups;"
            "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true), (2, 'XYZ', 2026, true),"
            " (3, 'KLM', 2026, false);"
            "UPDATE asistan SET yol = '" +
            folder + "', firma = '', online = false");
    }
    void TearDown() override { setArchiveWrittenHook({}); }

    QString sql(const QString& q) { return Station::shared().psql("tervansys", q); }
    // The run of day `d` of March, each at its own minute.
    bool runOn(TestAssistant& t, int d) {
        t.clock.set(QDateTime(QDate(2026, 3, d), QTime(7, 30 + d)));
        return yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran();
    }
    QStringList entries() {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    QString folder;
};

TEST_F(BackupRetire, KeepsTheLastDaysAndTheNewestVerifiedAndNothingElseIsTouched) {
    // Neighbours: a foreign file of the right form (no row), a folder and a link under listed
    // names, a row naming another company's file, a file of the right form in another folder, a
    // company not marked; all of them old.
    const QString elsewhere = Station::shared().dir() + "/baska/";
    QDir().mkpath(elsewhere);
    touch(folder + "notlar.txt");
    touch(folder + "ABC_2026_2026_2_1.bak");
    QDir().mkpath(folder + "ABC_2026_2026_2_2.bak");
    touch(folder + "kurban.txt");
    ASSERT_TRUE(QFile::link(folder + "kurban.txt", folder + "ABC_2026_2026_2_3.bak"));
    ASSERT_TRUE(QFile::link(folder + "kurban.txt", folder + "ABC_2026_2026_2_3.zip"));
    touch(folder + "KLM_2026_2026_2_4.bak");
    touch(folder + "XYZ_2026_2026_2_5.bak");
    touch(elsewhere + "ABC_2026_2026_2_6.bak");
    touch(folder + "ABC_2026_2026_02_7.bak");
    sql("INSERT INTO backups (tarih, dosya, db, dogrulandi) VALUES"
        " ('2026-02-02', '" +
        folder +
        "ABC_2026_2026_2_2.bak', 'ABC_2026', 1),"
        " ('2026-02-03', '" +
        folder +
        "ABC_2026_2026_2_3.bak', 'ABC_2026', 1),"
        " ('2026-02-04', '" +
        folder +
        "KLM_2026_2026_2_4.bak', 'KLM_2026', 1),"
        " ('2026-02-05', '" +
        folder +
        "XYZ_2026_2026_2_5.bak', 'ABC_2026', 1),"
        " ('2026-02-06', '" +
        elsewhere +
        "ABC_2026_2026_2_6.bak', 'ABC_2026', 1),"
        " ('2026-02-07', '" +
        folder + "ABC_2026_2026_02_7.bak', 'ABC_2026', 1)");
    const QStringList neighbours = entries();

    TestAssistant t(Station::shared());
    t.a->context.install.keepDays = 2;
    t.a->context.install.keepMin = 3;
    for (int d = 1; d <= 5; ++d) {
        // ABC's archive of the 4th is spoiled: that backup is not verified, and that run fails.
        setArchiveWrittenHook([d](const QString& archive) {
            if (d == 4 && archive.contains("ABC_2026_")) flipMiddleByte(archive);
        });
        EXPECT_EQ(runOn(t, d), d != 4) << d;
    }
    QStringList expected = neighbours;
    // ABC: the 4th and 5th are of the last two days; the 2nd, 3rd and 5th its newest verified.
    // XYZ: the 4th and 5th, and the 3rd as its third newest verified.
    for (const char* day : {"2", "3", "4", "5"})
        expected << QString("ABC_2026_2026_3_%1.bak").arg(day) << QString("ABC_2026_2026_3_%1.zip").arg(day);
    for (const char* day : {"3", "4", "5"})
        expected << QString("XYZ_2026_2026_3_%1.bak").arg(day) << QString("XYZ_2026_2026_3_%1.zip").arg(day);
    expected.sort();
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(
        t.a->context.lines().contains("[05/03/2026 ] XYZ_2026: saklama süresi (2 gün) geçen 2 eski yedek silindi."))
        << t.a->context.lines().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(elsewhere + "ABC_2026_2026_2_6.bak").isFile());
    EXPECT_EQ(sql("SELECT count(*) FROM backups"), "16") << "the rows stay as history";

    // With one kept whatever its age, exactly the last two days stay.
    t.a->context.install.keepMin = 1;
    EXPECT_TRUE(runOn(t, 6));
    expected = neighbours;
    for (const char* db : {"ABC", "XYZ"})
        for (const char* day : {"5", "6"})
            expected << QString("%1_2026_2026_3_%2.bak").arg(db, day) << QString("%1_2026_2026_3_%2.zip").arg(db, day);
    expected.sort();
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(QFileInfo(folder + "ABC_2026_2026_2_3.bak").symLinkTarget(), folder + "kurban.txt");

    // The history says the retired file is gone.
    t.a->tables.backups->reread();
    t.a->tables.firmalar->reread();
    EXPECT_TRUE(QFile::exists(folder + "kurban.txt"));
    for (const CompanyBackup& c : companyBackups(t.a->tables.firmalar->rows(), t.a->tables.backups->rows()))
        EXPECT_EQ(c.lastGood, QDate(2026, 3, 6)) << c.database.toStdString();
}

// keep_bak=0: the verified archive stays alone; a second run that day writes no second row, and
// the history takes the archive for the backup.
TEST_F(BackupRetire, WithoutKeepBakTheVerifiedArchiveIsTheBackup) {
    sql("UPDATE firmalar SET yedek = firma = 'ABC'");
    TestAssistant t(Station::shared());
    t.a->context.install.keepBak = false;
    ASSERT_TRUE(runOn(t, 7));
    EXPECT_EQ(entries(), QStringList({"ABC_2026_2026_3_7.zip"}));
    t.clock.advance(120);
    ASSERT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).ran());
    EXPECT_EQ(entries(), QStringList({"ABC_2026_2026_3_7.zip"}));
    EXPECT_EQ(sql("SELECT count(*) || ' ' || min(dosya) || ' ' || min(dogrulandi) FROM backups"),
              "1 " + folder + "ABC_2026_2026_3_7.bak 1");
    t.a->tables.backups->reread();
    const auto list = companyBackups(t.a->tables.firmalar->rows(), t.a->tables.backups->rows());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].lastSize, QFileInfo(folder + "ABC_2026_2026_3_7.zip").size());
    EXPECT_EQ(list[0].lastGood, QDate(2026, 3, 7));

    // An archive that does not verify keeps its file beside it.
    setArchiveWrittenHook([](const QString& archive) { flipMiddleByte(archive); });
    t.clock.advance(120);
    EXPECT_TRUE(yedekle(t.a->context, t.a->tables, t.a->backup, t.a->scheduler.tipp).failedAndReported());
    EXPECT_EQ(entries(), QStringList({"ABC_2026_2026_3_7.bak", "ABC_2026_2026_3_7.zip"}));
}

} // namespace
