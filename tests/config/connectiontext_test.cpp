/*
 * Checks the connection strings built from credentials, for OLE DB and for ODBC, by comparing
 * whole texts. The two formats quote by different rules, so each awkward value is listed with both
 * results. The later tests cover odbcForDriver, which starts from the ODBC text and adapts it to
 * the driver named in the installation settings.
 */
#include "config/connectiontext.h"

#include <gtest/gtest.h>

TEST(ConnectionText, KeywordsInOrder) {
    const Credentials c{"HOST\\SQL", "sa", "secret"};
    EXPECT_EQ(oledbConnectionText(c, "tervansys"),
              "Provider=SQLOLEDB.1;Password=secret;Persist Security Info=True;User ID=sa;"
              "Initial Catalog=tervansys;Data Source=HOST\\SQL");
    EXPECT_EQ(odbcConnectionText(c, "ABC_2026"),
              "Driver=SQL Server;Server=HOST\\SQL;UID=sa;PWD=secret;Database=ABC_2026");
}

// OLE DB wraps in double quotes and doubles those inside, so "q" becomes """q""". ODBC wraps in
// braces and doubles the closing one, so {x} becomes {{x}}}. A quote or brace in the middle of a
// value needs nothing.
TEST(ConnectionText, QuotesOnlyValuesTheGrammarWouldSplit) {
    struct Case {
        QString value, oledb, odbc;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"", "", ""},
        {"a;b", "\"a;b\"", "{a;b}"},
        {"say \"hi\"", "say \"hi\"", "say \"hi\""},
        {"\"q\"", "\"\"\"q\"\"\"", "\"q\""},
        {"'q", "\"'q\"", "'q"},
        {"{x}", "{x}", "{{x}}}"},
        {" lead", "\" lead\"", "{ lead}"},
        {"trail ", "\"trail \"", "{trail }"},
        {"in side", "in side", "in side"},
        {"ALİ'NİN PETROL_2026", "ALİ'NİN PETROL_2026", "ALİ'NİN PETROL_2026"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoteOledbValue(c.value), c.oledb) << c.value.toStdString();
        EXPECT_EQ(quoteOdbcValue(c.value), c.odbc) << c.value.toStdString();
    }
}

TEST(ConnectionText, AwkwardValuesStayOneValue) {
    const QString nasty[] = {"p;w", "\"q\"", "{b}}", " both ", "a=b", "Çığ"};
    InstallSettings s;
    // With default settings odbcForDriver must give exactly the plain ODBC text.
    for (const QString& pw : nasty) {
        const Credentials c{"srv", "u;ser", pw};
        EXPECT_EQ(odbcForDriver(c, "AB C_2026", s), odbcConnectionText(c, "AB C_2026")) << pw.toStdString();
        EXPECT_TRUE(odbcForDriver(c, "x", s).contains(";PWD=" + quoteOdbcValue(pw) + ";")) << pw.toStdString();
    }
}

TEST(ConnectionText, SplitsHostAndPortForDriversThatWantIt) {
    InstallSettings s;
    s.odbcDriver = "PG";
    s.splitPort = true;
    s.odbcExtra = "BoolsAsChar=0";
    // The text after the comma becomes Port; a host without a comma gets no Port at all.
    EXPECT_EQ(odbcForDriver({"127.0.0.1,5433", "sa", "x"}, "db", s),
              "Driver=PG;Server=127.0.0.1;Port=5433;UID=sa;PWD=x;Database=db;BoolsAsChar=0");
    EXPECT_EQ(odbcForDriver({"host", "sa", "x"}, "db", s),
              "Driver=PG;Server=host;UID=sa;PWD=x;Database=db;BoolsAsChar=0");
    // Without splitting, the comma form goes to the driver as it is.
    s.splitPort = false;
    s.odbcExtra.clear();
    EXPECT_EQ(odbcForDriver({"host,1433", "sa", "x"}, "db", s), "Driver=PG;Server=host,1433;UID=sa;PWD=x;Database=db");
}
