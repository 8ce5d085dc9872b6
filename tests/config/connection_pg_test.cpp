// Connections through the program's own path, against the station.
#include "config/connectiontext.h"
#include "tests/support/station.h"
#include "vcxler/connection.h"
#include "vcxler/dialect.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(Connection, PasswordsThatNeedQuotingStillConnect) {
    Station& s = Station::shared();
    const QString passwords[] = {" p;w\"{x}}' ", "a;b", "{braced}", "\"quoted\"", "Şifre ığü"};
    int n = 0;
    for (const QString& pw : passwords) {
        const QString role = QStringLiteral("tricky%1").arg(n++);
        // Made already when the test runs again in this process.
        s.psql("tervansys",
               "DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role + " LOGIN PASSWORD $pw$" + pw + "$pw$");
        const Credentials c{s.credentials().srv, role, pw};
        std::unique_ptr<Connection> conn;
        ASSERT_NO_THROW(conn = Connection::open(odbcForDriver(c, "tervansys", s.install()), pw)) << pw.toStdString();
        QSqlQuery q(conn->db());
        ASSERT_TRUE(q.exec("select current_user"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), role);
        EXPECT_EQ(Dialect::of(conn->db()).kind, Dialect::Kind::Postgres);

        // The same login with the password one character short is refused, and the message
        // carries the server's number but no part of the connection text.
        const Credentials wrong{c.srv, role, pw.left(pw.size() - 1)};
        try {
            Connection::open(odbcForDriver(wrong, "tervansys", s.install()), wrong.pas);
            ADD_FAILURE() << "connected with a wrong password";
        } catch (const DbError& e) {
            EXPECT_NE(e.number, 0);
            EXPECT_FALSE(e.display().contains("PWD")) << e.display().toStdString();
            if (wrong.pas.trimmed().size() > 2) {
                EXPECT_FALSE(e.display().contains(wrong.pas)) << e.display().toStdString();
            }
        }
    }
}

TEST(Connection, DialectRendersMidnight) {
    EXPECT_EQ(Dialect(Dialect::Kind::MSSql).midnight(QDate(2026, 3, 7)), "CONVERT(DATETIME,'2026-03-07 00:00:00',102)");
    Station& s = Station::shared();
    auto conn = s.connect("tervansys");
    QSqlQuery q(conn->db());
    ASSERT_TRUE(q.exec("select " + Dialect::of(conn->db()).midnight(QDate(2026, 3, 7)) + " = '2026-03-07'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toBool());
}
