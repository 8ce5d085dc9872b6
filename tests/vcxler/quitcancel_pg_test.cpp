// A statement held behind a lock ends when the program quits: the driver cancels it, a bound read
// ends with the quit's error instead of reading again value by value, a statement in a transaction
// fails and is rolled back. What a quit itself sets back afterwards still reads and writes.
#include "base/executor.h"
#include "tests/support/core_app.h"
#include "tests/support/poll.h"
#include "tests/support/station.h"
#include "vcxler/boundread.h"
#include "vcxler/connection.h"
#include "vcxler/serverquery.h"

#include <QElapsedTimer>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {
const QString company = QStringLiteral("QUIT_2026");

QString sql(const QString& text) {
    return Station::shared().psql(company, text);
}

// Another session holds the table in `mode` for half a minute.
struct Lock {
    explicit Lock(const QString& mode) {
        QProcessEnvironment env = Station::shared().environment();
        env.insert("PGAPPNAME", "kilit");
        p.setProcessEnvironment(env);
        p.start("psql", {"-X", "-q", "-d", company, "-c",
                         "BEGIN; LOCK TABLE kilitli IN " + mode + " MODE; SELECT pg_sleep(30); COMMIT;"});
        EXPECT_TRUE(p.waitForStarted());
        EXPECT_TRUE(pollFor(
            [] {
                return sql("SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation"
                           " WHERE c.relname = 'kilitli' AND l.granted") != "0";
            },
            20000));
    }
    ~Lock() {
        // Its server session ends too, not only the client.
        sql("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = 'kilit'");
        p.kill();
        p.waitForFinished();
    }
    QProcess p;
};

bool waitingOnLock() {
    return sql("SELECT count(*) FROM pg_stat_activity WHERE datname = '" + company +
               "' AND wait_event_type = 'Lock'") != "0";
}
} // namespace

TEST(QuitCancel, StatementsBehindALockEndAtTheQuit) {
    coreApp();
    Station::shared().addCompany(company);
    sql("CREATE TABLE IF NOT EXISTS kilitli (k int, v int); DELETE FROM kilitli; INSERT INTO kilitli VALUES (1, 1);"
        "CREATE TABLE IF NOT EXISTS yaninda (v int); DELETE FROM yaninda; INSERT INTO yaninda VALUES (1)");
    const auto connection = Station::shared().connect(company);
    QSqlDatabase db = connection->db();

    struct Case {
        const char* what;
        const char* mode;
        std::function<void()> blocked; // runs on this thread until the quit ends it
    } cases[] = {
        {"a bound read", "ACCESS EXCLUSIVE",
         [&] {
             try {
                 boundread::read(db, QStringLiteral("SELECT k, v FROM kilitli"));
                 ADD_FAILURE() << "the read was not ended";
             } catch (const DbError& e) {
                 EXPECT_TRUE(e.message.contains("program kapanıyor")) << e.message.toStdString();
             }
         }},
        {"a write in a transaction", "EXCLUSIVE",
         [&] {
             ASSERT_TRUE(ServerQuery::transaction(db));
             ServerQuery q(db);
             EXPECT_TRUE(q.execCancellable(QStringLiteral("UPDATE yaninda SET v = 2")));
             EXPECT_FALSE(q.execCancellable(QStringLiteral("UPDATE kilitli SET v = 2"))) << "not cancelled";
             q.close();
             EXPECT_TRUE(ServerQuery::rollback(db));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<Lock> lock(std::in_place, QString::fromLatin1(c.mode));
        Task quitter = Executor::start(QStringLiteral("quitter"), [](const StopToken&) {
            if (pollFor([] { return waitingOnLock(); }, 20000)) Executor::quit();
        });
        QElapsedTimer t;
        t.start();
        c.blocked();
        EXPECT_LT(t.elapsed(), 10000);
        quitter.wait();
        EXPECT_TRUE(Executor::quitting());
        EXPECT_FALSE(waitingOnLock()) << "the statement left the server";

        // After the quit, with the lock gone, statements run as before.
        lock.reset();
        ServerQuery after(db);
        ASSERT_TRUE(after.execCancellable(QStringLiteral("SELECT v FROM kilitli UNION ALL SELECT v FROM yaninda")));
        for (int row = 0; row < 2; ++row) {
            ASSERT_TRUE(after.next());
            EXPECT_EQ(after.value(0).toInt(), 1) << "the transaction was rolled back whole";
        }
        after.close();
        EXPECT_TRUE(boundread::read(db, QStringLiteral("SELECT k, v FROM kilitli")).has_value());
        Executor::resetQuit();
    }
}
