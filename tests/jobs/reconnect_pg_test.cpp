// The scheduler tick after a restart of the database server: the system connection comes back.
#include "jobs/scheduler/tick.h"
#include "tests/support/assistantfixture.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

TEST(Reconnect, TheFirstTickAfterTheServerIsBackRunsTheDueBackup) {
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true);"
                        "UPDATE asistan SET yol = '" +
                            s.dir() +
                            "/yedek/', yedekleme = 1, y_gunayyil = 'G',"
                            " y_saat = '07:30:00', firma = 'ABC_2026', online = true");
    QProcess::execute("sh", {"-c", "rm -rf \"$0\"/yedek/*", s.dir()});

    TestAssistant t(s, QDateTime(QDate(2026, 3, 7), QTime(7, 28, 0)));
    Assistant& a = *t.a;
    schedulerTick(a);
    EXPECT_TRUE(a.context.lines().isEmpty()) << a.context.lines().join('\n').toStdString();

    s.stop();
    for (int i = 1; i <= 3; ++i) {
        t.clock.advance(10);
        schedulerTick(a);
        EXPECT_EQ(a.context.lines().size(), i)
            << "one error line per tick: " << a.context.lines().join('\n').toStdString();
    }
    EXPECT_TRUE(a.context.lines().last().startsWith("[  - 07/03/2026 ] ")) << a.context.lines().last().toStdString();
    s.start();

    // The backup minute: the connection and the tables come back, and the backup runs and writes its row.
    t.clock.set(QDateTime(QDate(2026, 3, 7), QTime(7, 30, 0)));
    schedulerTick(a);
    ASSERT_EQ(a.context.lines().size(), 5) << a.context.lines().join('\n').toStdString();
    EXPECT_EQ(a.context.lines()[3], "[07/03/2026 ] ABC veritabanı yedeklendi.");
    EXPECT_EQ(a.context.lines()[4], "[07/03/2026 ] ABC yedeği doğrulandı.");
    EXPECT_EQ(s.psql("tervansys", "SELECT count(*) || ' ' || min(db) FROM backups"), "1 ABC_2026");
    EXPECT_EQ(s.psql("tervansys", "SELECT online FROM asistan"), "t");

    // And the ticks after it are quiet.
    t.clock.advance(60);
    schedulerTick(a);
    EXPECT_EQ(a.context.lines().size(), 5) << a.context.lines().join('\n').toStdString();
}
