// One result open at a time per connection, and calls and batches read to their last result, as
// the product's driver needs; checked on the station with the check's reports recorded.
#include "config/connectiontext.h"
#include "tests/support/station.h"
#include "vcxler/connection.h"
#include "vcxler/serverquery.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList reports;
void record(const QString& text) {
    reports << text;
}

class ServerQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        reports.clear();
        ServerQuery::setChecking(true, record);
        connection = Station::shared().connect(QStringLiteral("tervansys"));
    }
    void TearDown() override { ServerQuery::setChecking(true, nullptr); }
    QSqlDatabase db() const { return connection->db(); }
    std::unique_ptr<Connection> connection;
};

TEST_F(ServerQueryTest, ASecondStatementWhileARowIsUnreadIsBusy) {
    ServerQuery first(db());
    ASSERT_TRUE(first.exec(QStringLiteral("SELECT 1 UNION ALL SELECT 2")));
    ASSERT_TRUE(first.next());
    ServerQuery second(db());
    EXPECT_TRUE(second.exec(QStringLiteral("SELECT 3")));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("Connection is busy"))) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(QStringLiteral("SELECT 1 UNION ALL SELECT 2"))) << reports[0].toStdString();

    // A commit is a statement too.
    reports.clear();
    ASSERT_TRUE(ServerQuery::transaction(db()) || !reports.isEmpty());
    EXPECT_FALSE(reports.isEmpty());
}

TEST_F(ServerQueryTest, AResultReadToItsEndOrClosedFreesTheConnection) {
    {
        ServerQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1")));
        while (q.next()) {
        }
        ServerQuery other(db());
        ASSERT_TRUE(other.exec(QStringLiteral("SELECT 2")));
        other.close();
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE asistan SET kredibakiye = kredibakiye")));
        ServerQuery after(db());
        ASSERT_TRUE(after.exec(QStringLiteral("SELECT 3")));
        ASSERT_TRUE(after.next());
        EXPECT_EQ(after.value(0).toInt(), 3);
        EXPECT_TRUE(after.drain());
        EXPECT_TRUE(ServerQuery::transaction(db()));
        EXPECT_TRUE(ServerQuery::rollback(db()));
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ServerQueryTest, ABatchOrACallMustBeReadToItsLastResult) {
    {
        ServerQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1; SELECT 2")));
        ASSERT_TRUE(q.drain());
        ServerQuery busy(db());
        ASSERT_TRUE(busy.exec(QStringLiteral("SELECT 1; SELECT 2")));
    }
    ASSERT_EQ(reports.size(), 1) << reports.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Results left unread"))) << reports[0].toStdString();
}

TEST_F(ServerQueryTest, AnErrorInALaterResultIsTheStatementsError) {
    ServerQuery q(db());
    const bool ran = q.exec(QStringLiteral("SELECT 1; SELECT 1/0"));
    // The station's driver tells at once (it reads every result when the statement runs); the
    // product's tells with the result: either way the statement fails.
    EXPECT_FALSE(ran && q.drain());
    EXPECT_TRUE(q.lastError().isValid());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
}

// The station's driver hands a result over in blocks (100 rows here) and, with FetchRefcursors,
// answers a call that returns cursors inside a transaction with one result per cursor. An error
// met past a result's first block then reaches the program only when those rows are read: the
// way the product's server sends BACKUP's failure after the messages that went before it.
class LaterResultError : public ServerQueryTest {
protected:
    static void SetUpTestSuite() {
        if (Station::provided() || Station::sqlServer()) return;
        Station::shared().psql(QStringLiteral("tervansys"), QStringLiteral(R"sql(
CREATE OR REPLACE FUNCTION dbo.later_step(n integer, good integer) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    IF n > good THEN RAISE EXCEPTION 'later result failed after % rows', good; END IF;
    RETURN n || ' percent processed.';
END $$;
CREATE OR REPLACE FUNCTION dbo.later_results(good integer, total integer,
                                             OUT progress refcursor, OUT outcome refcursor)
    LANGUAGE plpgsql AS $$
BEGIN
    OPEN progress FOR SELECT 'started'::text;
    OPEN outcome FOR SELECT dbo.later_step(n, good) FROM generate_series(1, total) n;
END $$;
)sql"));
    }

    void SetUp() override {
        if (Station::provided() || Station::sqlServer()) GTEST_SKIP() << "the station's own driver on Linux";
        ServerQueryTest::SetUp();
        Station& s = Station::shared();
        InstallSettings install = s.install();
        const QString extra = QStringLiteral("FetchRefcursors=1;Fetch=100");
        install.odbcExtra = install.odbcExtra.isEmpty() ? extra : install.odbcExtra + QLatin1Char(';') + extra;
        const Credentials c = s.credentials();
        connection = Connection::open(odbcForDriver(c, QStringLiteral("tervansys"), install), c.pas);
    }
};

TEST_F(LaterResultError, IsTheStatementsErrorOnceTheRowsBeforeItAreRead) {
    const struct {
        const char* name;
        QString sql;
        bool fails;
    } cases[] = {
        {"in the second result, past its first block", "{call dbo.later_results(150, 151)}", true},
        {"every row good", "{call dbo.later_results(151, 151)}", false},
        {"one result, past its first block", "SELECT dbo.later_step(n, 150) FROM generate_series(1, 151) n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ServerQuery::transaction(db()));
        {
            ServerQuery q(db());
            ASSERT_TRUE(q.exec(c.sql)) << q.lastError().text().toStdString();
            EXPECT_EQ(q.drain(), !c.fails);
            if (c.fails)
                EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("later result failed after 150 rows")))
                    << q.lastError().text().toStdString();
            else
                EXPECT_FALSE(q.lastError().isValid()) << q.lastError().text().toStdString();
        }
        EXPECT_TRUE(ServerQuery::rollback(db()));
        // The connection is free and answers.
        ServerQuery after(db());
        ASSERT_TRUE(after.exec(QStringLiteral("SELECT 7")));
        ASSERT_TRUE(after.next());
        EXPECT_EQ(after.value(0).toInt(), 7);
        EXPECT_TRUE(after.drain());
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(QLatin1Char('\n')).toStdString();
}

TEST(ServerQueryText, CallsAndBatchesAnswerWithSeveralResults) {
    const struct {
        const char* sql;
        bool many;
    } cases[] = {
        {"{call yedekle(?, ?)}", true},
        {"  EXEC sp_who", true},
        {"SET XACT_ABORT ON;\nUPDATE a SET b=1", true},
        {"UPDATE a SET b=1;", false},
        {"UPDATE a SET b=';x' WHERE c='d;'", false},
        {"SELECT 1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerQuery::manyResults(QString::fromUtf8(c.sql)), c.many) << c.sql;
}

} // namespace
