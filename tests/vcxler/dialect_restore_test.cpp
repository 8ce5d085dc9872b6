// The restore's statement texts: a database name never ends its identifier.
#include "vcxler/dialect.h"

#include <gtest/gtest.h>

// Checks that quotedName doubles the closing quote found inside a name, so the text after it stays
// part of the identifier, and that dropDatabase quotes names the same way.
TEST(DialectRestore, NamesStayOneIdentifier) {
    const Dialect pg(Dialect::Kind::Postgres), ms(Dialect::Kind::MSSql);
    const struct {
        const char* name;
        const char* postgres;
        const char* tsql;
    } cases[] = {
        {"ABC_2026_ruradiz_test", "\"ABC_2026_ruradiz_test\"", "[ABC_2026_ruradiz_test]"},
        {"A\"; DROP DATABASE \"B", "\"A\"\"; DROP DATABASE \"\"B\"", "[A\"; DROP DATABASE \"B]"},
        {"A]; DROP DATABASE [B", "\"A]; DROP DATABASE [B\"", "[A]]; DROP DATABASE [B]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pg.quotedName(c.name), c.postgres);
        EXPECT_EQ(ms.quotedName(c.name), c.tsql);
    }
    // The order matters: single-user mode first rolls back and disconnects other sessions, which
    // would otherwise keep the database from being dropped.
    EXPECT_EQ(ms.dropDatabase("A]B"),
              QStringList({"ALTER DATABASE [A]]B] SET SINGLE_USER WITH ROLLBACK IMMEDIATE", "DROP DATABASE [A]]B]"}));
    EXPECT_EQ(pg.dropDatabase("A\"B"), QStringList({"DROP DATABASE IF EXISTS \"A\"\"B\" WITH (FORCE)"}));
}
