// One result open at a time per connection, and calls and batches read to their last result, as
// the product's driver needs; checked on the station with the check's reports recorded.
#include "tests/support/station.h"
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
