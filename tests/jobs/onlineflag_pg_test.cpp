// The online flag's durable record: cleared and set back, and a record of a dead run recovered.
#include "jobs/flagrecord.h"
#include "jobs/onlineflag.h"
#include "tests/support/assistantfixture.h"
#include "vcxler/adapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Joins name and flag into one string, so a check sees both at once. CASE spells the flag as t or
// f; a boolean concatenated directly would read true or false.
QString online(Station& s) {
    return s.psql("tervansys", "SELECT firma || '|' || CASE WHEN online THEN 't' ELSE 'f' END FROM asistan");
}

qint64 deadPid() {
    QProcess p;
    p.start("true");
    p.waitForFinished();
    return p.processId() ? p.processId() : 999999;
}

// A record as a killed run leaves it: its process gone.
void leaveDeadRecord(const Paths& paths, const QString& database) {
    // The record is written by clearOnline itself and just its process id is changed afterwards,
    // so its format follows the real code.
    TestAssistant t(Station::shared());
    // A failed ASSERT here returns from this helper alone; the calling test goes on to its own
    // checks.
    ASSERT_TRUE(clearOnline(t.a->context, t.a->tables, database).value());
    const QStringList keys = flagRecordKeys(paths, "online-");
    // SetUp removed the older records, so the single key must be the one just written.
    ASSERT_EQ(keys.size(), 1);
    const QString file = paths.installFolder() + "/" + keys[0] + ".flag";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // The record names its writer by process id in decimal digits. With another id in their place
    // it no longer counts as the running process's own.
    text.replace(QByteArray::number(QCoreApplication::applicationPid()), QByteArray::number(deadPid()));
    // Truncate matters when the new id is shorter: 1234567 replaced by 999999 would otherwise
    // leave one old byte at the end of the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Starts each test with the settings row naming ABC_2026, the flag true and no record file,
// because the tests count records and compare the whole row.
class OnlineFlag : public ::testing::Test {
protected:
    void SetUp() override {
        Station& s = Station::shared();
        s.psql("tervansys", "UPDATE asistan SET firma = 'ABC_2026', online = true");
        QDir folder(Paths(s.dir()).installFolder());
        for (const QString& f : folder.entryList({"*.flag"}, QDir::Files))
            folder.remove(f);
    }
};
} // namespace

TEST_F(OnlineFlag, ClearedAndSetBackWithItsRecord) {
    Station& s = Station::shared();
    TestAssistant t(s);
    Paths paths(s.dir());
    // A database the row does not name is no error: the result holds false, the row stays as it
    // was and no record is written.
    EXPECT_FALSE(clearOnline(t.a->context, t.a->tables, "XYZ_2026").value()) << "another database";
    EXPECT_TRUE(flagRecordKeys(paths, "online-").isEmpty());
    ASSERT_TRUE(clearOnline(t.a->context, t.a->tables, "ABC_2026").value());
    EXPECT_EQ(online(s), "ABC_2026|f");
    // While the flag is down its record exists; restoreOnline below must remove it together with
    // setting the flag.
    EXPECT_EQ(flagRecordKeys(paths, "online-").size(), 1);
    // The running process's own record is not stale.
    recoverOnlineFlags(t.a->context, t.a->tables);
    EXPECT_EQ(online(s), "ABC_2026|f");
    ASSERT_TRUE(restoreOnline(t.a->context, t.a->tables, "ABC_2026").has_value());
    EXPECT_EQ(online(s), "ABC_2026|t");
    EXPECT_TRUE(flagRecordKeys(paths, "online-").isEmpty());
    // Already false before: left alone.
    s.psql("tervansys", "UPDATE asistan SET online = false");
    // The UPDATE went past the program's own table object, so the row has to be read again before
    // clearOnline can see the false.
    t.a->tables.vizedar->reread();
    // False tells the caller that it changed nothing and has nothing to set back.
    EXPECT_FALSE(clearOnline(t.a->context, t.a->tables, "ABC_2026").value());
}

TEST_F(OnlineFlag, ARecordOfADeadRunSetsTheFlagBackOnce) {
    Station& s = Station::shared();
    Paths paths(s.dir());
    leaveDeadRecord(paths, "ABC_2026");
    EXPECT_EQ(online(s), "ABC_2026|f");
    // Made after the flag went down, as a program started after the killed run would be.
    TestAssistant t(s);
    recoverOnlineFlags(t.a->context, t.a->tables);
    EXPECT_EQ(online(s), "ABC_2026|t");
    ASSERT_EQ(t.a->context.lines().size(), 1);
    EXPECT_TRUE(t.a->context.lines()[0].contains("ABC_2026")) << t.a->context.lines()[0].toStdString();
    EXPECT_TRUE(flagRecordKeys(paths, "online-").isEmpty());
    // The first recovery removed the record, so a second one finds nothing to do and adds no line.
    recoverOnlineFlags(t.a->context, t.a->tables);
    EXPECT_EQ(t.a->context.lines().size(), 1);
}

TEST_F(OnlineFlag, ARecordForADatabaseTheRowNoLongerNamesIsDropped) {
    Station& s = Station::shared();
    Paths paths(s.dir());
    leaveDeadRecord(paths, "ABC_2026");
    s.psql("tervansys", "UPDATE asistan SET firma = 'XYZ_2026'");
    TestAssistant t(s);
    recoverOnlineFlags(t.a->context, t.a->tables);
    // The flag stays false: the record speaks for ABC_2026 and says nothing about the company the
    // row names now.
    EXPECT_EQ(online(s), "XYZ_2026|f");
    EXPECT_TRUE(t.a->context.lines().isEmpty());
    EXPECT_TRUE(flagRecordKeys(paths, "online-").isEmpty());
}

TEST_F(OnlineFlag, AnUnreadableRecordIsStale) {
    Station& s = Station::shared();
    Paths paths(s.dir());
    // The folder may not exist yet when no earlier step has written a record.
    QDir().mkpath(paths.installFolder());
    QFile f(paths.installFolder() + "/online-garbage.flag");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed because the data begins with a zero byte, where a plain string write
    // would stop at once. The 12 bytes are the 11 of the text and its closing zero.
    f.write("\x00\xff{not json", 12);
    f.close();
    TestAssistant t(s);
    recoverOnlineFlags(t.a->context, t.a->tables);
    EXPECT_TRUE(flagRecordKeys(paths, "online-").isEmpty());
    EXPECT_EQ(online(s), "ABC_2026|t");
}

// Without the settings table nothing is cleared or recorded, and each step says why; the guard's
// own restore ends the run.
TEST_F(OnlineFlag, WithoutTheSettingsTableEachStepSaysWhy) {
    Station& s = Station::shared();
    Paths paths(s.dir());
    TestAssistant t(s);
    // Dropping the table object leaves the database itself intact, so the last check can still
    // read the row through psql.
    t.a->tables.vizedar.reset();
    const Result<bool> cleared = clearOnline(t.a->context, t.a->tables, "ABC_2026");
    ASSERT_FALSE(cleared);
    EXPECT_EQ(cleared.error().text, QStringLiteral("vizedar tablosu açık değil."));
    EXPECT_TRUE(flagRecordKeys(paths, "online-").isEmpty());
    const Result<> restored = restoreOnline(t.a->context, t.a->tables, "ABC_2026");
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().text, QStringLiteral("vizedar tablosu açık değil."));
    OnlineFlagGuard guard(t.a->context, t.a->tables, "ABC_2026", true);
    const Result<> set = guard.restore();
    ASSERT_FALSE(set);
    EXPECT_EQ(set.error().then, Failure::Then::EndRun);
    EXPECT_EQ(online(s), "ABC_2026|t");
}
