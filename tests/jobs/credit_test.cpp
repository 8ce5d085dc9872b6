// The credit push's texts and the pump component's XML, without a server.
#include "jobs/credit/creditlog.h"
#include "jobs/credit/olk.h"
#include "jobs/credit/pumpxml.h"
#include "jobs/credit/statements.h"
#include "platform/pumpdata.h"
#include "tests/support/resulttext.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Dereferences the parse result unchecked, so a case text has to be one that Decimal::parse
// accepts.
Decimal dec(const char* s) {
    return *Decimal::parse(QString::fromLatin1(s));
}
} // namespace

TEST(CreditNumbers, WorkedExampleAndNegativeHalf) {
    // 900 + 200 + 50 - 600 = 550; 550 - 800 x 10 % + 300 = 770; + 25 sold = 795.
    const Decimal baky = accountBalance(dec("900.00"), dec("200.00"), dec("50.00"), dec("600.00"), dec("0"));
    // Decimals compare by value, so the same figures could be written with other trailing zeros;
    // line texts below are where the number of decimals matters.
    EXPECT_EQ(baky, dec("550.00"));
    const Decimal b = correctedBalance(baky, dec("800.00"), dec("10"), dec("300.00"));
    EXPECT_EQ(b, dec("770.00"));
    // The statement sets chsatilan to 0 while the 25 sold is already added to the balance passed
    // in, so the amount is moved and not counted twice. Both amounts are written with two
    // decimals: 800 becomes 800.00.
    EXPECT_EQ(pushStatement(dec("800"), b + dec("25.00"), 7),
              QString("update ad_cari set chsatilan=0,cKrediTavan=800.00,chbakiye=795.00 where vmId=7"));
    // The code and title lose their outer blanks, and the amount is written as a whole number:
    // 795.00 becomes 795.
    EXPECT_EQ(creditLogLine("s", " K7 ", " Yedi ", b + dec("25")), "s-K7-Yedi-795\r\n");

    EXPECT_EQ(pushStatement(dec("100"), dec("-12.5"), 8),
              QString("update ad_cari set chsatilan=0,cKrediTavan=100.00,chbakiye=-12.50 where vmId=8"));
    // The log rounds a half away from zero, so -12.5 becomes -13, while the statement above keeps
    // -12.50. The field separator followed by the sign gives the double dash.
    EXPECT_EQ(creditLogLine("s", "K8", "Sekiz", dec("-12.5")), "s-K8-Sekiz--13\r\n");
}

// Rounding to two decimals comes before the width check. An amount whose whole part has ten digits
// can therefore still be refused.
TEST(CreditNumbers, PictureHoldsTenDigitsBeforeThePoint) {
    const struct {
        const char* in;
        // No value means that amountPicture has to return an error.
        std::optional<QString> out;
    } cases[] = {
        {"0", QString("0.00")},
        {"-0.004", QString("0.00")},
        {"12.345", QString("12.35")},
        {"-12.345", QString("-12.35")},
        {"9999999999.99", QString("9999999999.99")},
        {"-9999999999.99", QString("-9999999999.99")},
        {"9999999999.995", std::nullopt}, // rounds up to eleven digits
        {"10000000000", std::nullopt},
        {"-12345678901.5", std::nullopt},
    };
    // 12.345 and -12.345 both round away from zero, to 12.35 and -12.35. -0.004 rounds to zero and
    // must lose its sign, or the text would be -0.00. 9999999999.995 becomes 10000000000.00, one
    // digit too many.
    for (const auto& c : cases) {
        const Result<QString> r = amountPicture(dec(c.in));
        // Turning the Result into an optional lets one comparison cover both a text and a refusal.
        EXPECT_EQ(r ? std::optional<QString>(*r) : std::nullopt, c.out) << c.in;
    }
    // Either amount can refuse the whole statement: here the first one is too wide, on the next
    // line the balance.
    EXPECT_FALSE(pushStatement(dec("10000000000"), dec("1"), 1));
    EXPECT_FALSE(pushStatement(dec("1"), dec("-10000000000"), 1));
}

TEST(CreditStatements, SalesAfterTheLastShift) {
    // The shift comparison is strict: shift 2 of 5 March is left out, shift 3 of that date is
    // taken, and so is a row dated 6 March whatever its shift.
    EXPECT_EQ(salesStatement(QDate(2026, 3, 5), 2),
              "SELECT dbo.ad_Cari.ID,dbo.ad_Transec.Tutar, dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER JOIN "
              "dbo.ad_Cari ON dbo.ad_Transec.CariID = dbo.ad_Cari.ID WHERE dbo.ad_Transec.CariTip='C' AND "
              "(dbo.ad_Transec.Tarih>CONVERT(DATETIME,'2026-03-05 00:00:00',102) OR "
              "(dbo.ad_Transec.Tarih=CONVERT(DATETIME,'2026-03-05 00:00:00',102) AND dbo.ad_Transec.VardiyaNo>2))");
}

TEST(CreditLog, StampsOnTheTwelveHourClock) {
    // Day and month are different and both have one digit, so a swapped order or a lost leading
    // zero would show.
    const QDate d(2026, 3, 5);
    const struct {
        QTime t;
        const char* dayFirst;
        const char* monthFirst;
    } cases[] = {
        {QTime(14, 7, 9), "05/03/2026 02:07:09 PM", "03/05/2026 02:07:09 PM"},
        {QTime(0, 0, 1), "05/03/2026 12:00:01 AM", "03/05/2026 12:00:01 AM"},
        {QTime(12, 30, 0), "05/03/2026 12:30:00 PM", "03/05/2026 12:30:00 PM"},
        {QTime(9, 5, 0), "05/03/2026 09:05:00 AM", "03/05/2026 09:05:00 AM"},
    };
    // The hour follows the twelve-hour clock: 0 is written 12 AM, 12 is 12 PM and 14 is 02 PM. The
    // two orders differ in the first two fields alone.
    for (const auto& c : cases) {
        EXPECT_EQ(creditLogStamp(QDateTime(d, c.t), StampOrder::DayFirst), c.dayFirst);
        EXPECT_EQ(creditLogStamp(QDateTime(d, c.t), StampOrder::MonthFirst), c.monthFirst);
    }
    EXPECT_EQ(creditLogLine("x", "K", "U", dec("2.5")), "x-K-U-3\r\n");
    // The amount is rounded once, from its full value. Rounding to two decimals first would turn
    // -2.4999 into -2.50 and then into -3.
    EXPECT_EQ(creditLogLine("x", "K", "U", dec("-2.4999")), "x-K-U--2\r\n");
}

// A title is the customer's own text: a CR LF in it must not forge a line of the log.
TEST(CreditLog, ControlCharactersInACodeOrTitleAreBlanks) {
    // The literal with \x01 is split before the c because a hex escape takes in the hex digits
    // that follow it, and c is one.
    const struct {
        const char *kod, *unvan, *line;
    } cases[] = {
        {"K7", "Yedi\r\n01/01/2026 01:00:00 AM-K1-Sahte-999", "x-K7-Yedi  01/01/2026 01:00:00 AM-K1-Sahte-999-5\r\n"},
        {"K\n7",
         "Ta\tb\x01"
         "c",
         "x-K 7-Ta b c-5\r\n"},
        {" K7 ", "\r\nYedi\r\n", "x-K7-Yedi-5\r\n"},
    };
    // Each control character becomes one blank, so CR LF inside a title leaves two. At the ends
    // the blanks are trimmed away, which is why the last title comes out as plain Yedi.
    for (const auto& c : cases) {
        const QString line = creditLogLine("x", c.kod, c.unvan, dec("5"));
        EXPECT_EQ(line, c.line);
        // The one LF and the one CR are the line's own ending; a second of either would mean that
        // the title had started a new line.
        EXPECT_EQ(line.count('\n'), 1);
        EXPECT_EQ(line.count('\r'), 1);
    }
}

TEST(CreditLog, FilePerDayAppendedInTheProductsCodePage) {
    TempDir root;
    const Paths paths(root.path());
    const QString file = creditLogFile(paths, QDate(2026, 3, 5));
    // The name is the day as ddMMyyyy, so 5 March 2026 gives 05032026.
    EXPECT_TRUE(file.endsWith("/TERVANSQL/LOG/05032026.log")) << file.toStdString();
    // The folder is made when missing.
    const Result<> first = appendCreditLog(file, "a-Ş-1\r\n");
    ASSERT_TRUE(first) << first.error().text.toStdString();
    // The second call has to extend the file; the read below expects both lines in the order
    // written.
    ASSERT_TRUE(appendCreditLog(file, "b-ğ-2\r\n"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so the CR LF pairs are compared as they lie on disk. Ş
    // is the single byte DE and ğ is F0.
    EXPECT_EQ(f.readAll(), QByteArray("a-\xDE-1\r\nb-\xF0-2\r\n")); // Windows-1254, no byte-order mark

    // A folder that cannot be written: a clear error, nothing half-written.
    const QString ro = root.file("ro");
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFile(ro + "/probe").open(QIODevice::WriteOnly)) { // root may write anyway
        // LOG does not exist under the locked folder, so the refusal already has to come from
        // making it.
        const Result<> refused = appendCreditLog(ro + "/LOG/x.log", "line\r\n");
        ASSERT_FALSE(refused);
        EXPECT_FALSE(refused.error().text.isEmpty());
    }
    // Gives write permission back, so the temporary tree does not keep a locked folder.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(PumpXml, TypesNullsAndTruthValues) {
    const auto t =
        pumpXmlToLocalSet("<?xml version=\"1.0\"?><resultset><columns>"
                          "<column name=\"VMID\" type=\"number\"/><column name=\"chSatilan\" type=\"number\"/>"
                          "<column name=\"ckodu\" type=\"text\"/><column name=\"aktif\" type=\"logical\"/>"
                          "<column name=\"Tarih\" type=\"datetime\"/></columns>"
                          "<row><v>7</v><v>-25.50</v><v> K7 &amp; Ş </v><v>1</v><v>2026-03-05T14:07:09.250</v></row>"
                          "<row><v>8</v><v null=\"1\"/><v null=\"1\"/><v>false</v><v null=\"1\"/></row>"
                          "</resultset>",
                          "ad_cari");
    // An ASSERT, because the next line dereferences the result, and then the pointer it holds.
    ASSERT_TRUE(t) << t.error().text.toStdString();
    LocalSet& s = **t;
    EXPECT_EQ(s.name(), "ad_cari");
    ASSERT_EQ(s.count(), 2);
    s.first();
    // Field names are found without regard to case: the column is declared as VMID and read as
    // vmid.
    EXPECT_EQ(s.number("vmid"), Decimal(7));
    EXPECT_EQ(s.value("chsatilan").value<Decimal>(), dec("-25.5"));
    // The entity is decoded, and the blanks around the value are kept; trimming is left to the
    // users of the set.
    EXPECT_EQ(s.value("ckodu").toString(), " K7 & Ş ");
    // Truth values come in two spellings, 1 here and false in the second row.
    EXPECT_EQ(s.value("aktif"), QVariant(true));
    EXPECT_EQ(s.dateTime("tarih"), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 250)));
    s.next();
    // The null attribute decides: such a value reads as null, not as zero or an empty text.
    EXPECT_TRUE(s.isNull("chsatilan"));
    EXPECT_TRUE(s.isNull("ckodu"));
    EXPECT_EQ(s.value("aktif"), QVariant(false));
    EXPECT_TRUE(s.isNull("tarih"));
}

TEST(PumpXml, EmptyResultKeepsItsColumns) {
    const auto t = pumpXmlToLocalSet(
        "<resultset><columns><column name=\"ID\" type=\"number\"/><column name=\"Tutar\" type=\"number\"/>"
        "<column name=\"VMID\" type=\"number\"/></columns></resultset>",
        "ptsayacac");
    ASSERT_TRUE(t) << t.error().text.toStdString();
    // No rows is a valid answer. The fields come from the columns element, so hasField works even
    // when there is no row to look at.
    EXPECT_EQ((*t)->count(), 0);
    EXPECT_TRUE((*t)->hasField("tutar"));
    EXPECT_TRUE((*t)->hasField("vmid"));
}

TEST(PumpXml, BrokenAnswersAreClearErrors) {
    // Leaves the root element open, so each case below decides how the answer goes on or breaks
    // off. It declares two number columns, so a row needs exactly two values.
    const char* cols = "<resultset><columns><column name=\"vmid\" type=\"number\"/>"
                       "<column name=\"chsatilan\" type=\"number\"/></columns>";
    const struct {
        QString xml;
        const char* mentions;
    } cases[] = {
        {"", ""},
        {"not xml at all", ""},
        {QString(cols) + "<row><v>7</v><v>25.00</v></row>", ""}, // truncated: root never closed
        {QString(cols) + "<row><v>7</v><v>25.0", ""},            // cut inside a value
        {QString(cols) + "<row><v>7</v><v>1e3</v></row></resultset>", "chsatilan"},
        {QString(cols) + "<row><v>7</v><v>12,5</v></row></resultset>", "chsatilan"},
        {QString(cols) + "<row><v>7</v></row></resultset>", "az"},
        {QString(cols) + "<row><v>7</v><v>1</v><v>2</v></row></resultset>", "fazla"},
        {"<resultset><columns><column name=\"x\" type=\"money\"/></columns></resultset>", "x"},
        {"<resultset><row><v>1</v></row></resultset>", "row"},
        {"<error number=\"208\">Invalid object name 'ad_cari'.</error>", "208"},
        {"<table/>", "table"},
        {QString(cols) + "</resultset><resultset/>", ""},
    };
    // A bad number is reported with its column's name: neither 1e3 nor 12,5 is accepted as a
    // number. A row with too few values says az, one with too many says fazla, and a server error
    // passes its number on.
    for (const auto& c : cases) {
        const auto t = pumpXmlToLocalSet(c.xml.toUtf8(), "ad_cari");
        ASSERT_FALSE(t) << c.xml.toStdString();
        // Malformed XML, a wrong shape and the server's own error share one opening text.
        EXPECT_TRUE(t.error().text.startsWith("Pompa yanıtı okunamadı: ")) << t.error().text.toStdString();
        EXPECT_TRUE(t.error().text.contains(QString::fromUtf8(c.mentions))) << t.error().text.toStdString();
    }
    // An update's answer has no columns: a table without fields, which the reader then refuses.
    const auto u = pumpXmlToLocalSet("<resultset affected=\"1\"/>", "ad_cari");
    ASSERT_TRUE(u);
    EXPECT_FALSE((*u)->hasField("vmid"));
}

TEST(PumpLogin, FromTheInstallationSettings) {
    TempDir dir;
    // The password is stored as pairs of hex digits: 41 gives A, while 3B2 ends in half a pair and
    // makes the settings unusable. A missing user does so too, even with a readable password.
    const struct {
        QByteArray ini;
        const char* user;
        const char* password;
        bool usable;
    } cases[] = {
        {"[pump]\nuser=sa\npassword=3B207B7D20\n", "sa", "; {} ", true}, // any text stays one value
        {"[pump]\nuser=sa\n", "sa", "", true},
        {"[pump]\nuser=sa\npassword=3B2\n", "sa", "", false},
        {"[pump]\npassword=41\n", "", "A", false},
        {"[odbc]\ndriver=SQL Server\n", "", "", false},
    };
    for (const auto& c : cases) {
        QFile f(dir.file("ruradiz.ini"));
        // Truncate matters because the same file is reused; the rest of a longer earlier case
        // would otherwise stay behind the new text.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.ini);
        // Closing writes out the buffered bytes before load opens the file by name.
        f.close();
        const InstallSettings s = InstallSettings::load(f.fileName());
        EXPECT_EQ(s.pumpUser, c.user) << c.ini.constData();
        EXPECT_EQ(s.pumpPassword, c.password) << c.ini.constData();
        EXPECT_EQ(s.pumpError.isEmpty(), c.usable) << c.ini.constData();
        const auto pump = createPumpData(s);
        // createPumpData has to refuse exactly the settings for which load has set pumpError.
        EXPECT_EQ(pump.has_value(), c.usable) << c.ini.constData();
        const QString error = whyNot(pump);
        // The reason names the entry, never a value.
        EXPECT_EQ(error.isEmpty(), c.usable);
        // The length test is needed because contains is true for an empty text. The case with
        // password A does reach the search.
        EXPECT_FALSE(!c.usable && QString(c.password).size() > 0 && error.contains(c.password));
    }
}
