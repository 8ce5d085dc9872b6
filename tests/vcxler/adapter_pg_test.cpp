/*
 * Drives Adapter against a real server, from reading rows into a LocalSet to writing the changes
 * back. A typical test plants rows with sql(), calls fill(), edits the set through rows(), calls
 * send() and then asks the server again with sql(), so what was stored is judged apart from what
 * the set shows. A successful send reads the set anew and puts its first record in front, so edits
 * after it start from there. The connections and tables are shared by the whole suite, which is
 * why tests plant or reset the rows they depend on.
 */
#include "tests/support/station.h"
#include "vcxler/adapter.h"
#include "vcxler/connection.h"
#include "vcxler/localquery.h"
#include "vcxler/localsets.h"
#include "vcxler/servertime.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The three databases the suite works in. The suite adds just the company one itself; the other
// two are used as the station has them.
const QString sys = QStringLiteral("tervansys");
const QString pump = QStringLiteral("pumpdata");
const QString company = QStringLiteral("ADAPTER_2026");

// Takes a database name, not one of the suite's connections, so it stands for another program's
// view and also for its writes. The answer is plain text, which is why the queries join columns
// and rows into one string.
QString sql(const QString& db, const QString& text) {
    return Station::shared().psql(db, text);
}

// One connection per database serves all tests of the fixture. Table contents outlive a test, so a
// new test must not count on empty tables.
class AdapterPg : public ::testing::Test {
protected:
    // The company database has to be added before it can be connected to. release() passes
    // ownership to the raw static pointers, which TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        Station::shared().addCompany(company);
        sysConn = Station::shared().connect(sys).release();
        pumpConn = Station::shared().connect(pump).release();
        companyConn = Station::shared().connect(company).release();
    }
    static void TearDownTestSuite() {
        // The registry of sets is emptied while the connections still exist, so no set remains
        // once they are gone.
        LocalSets::instance().clear();
        delete sysConn;
        delete pumpConn;
        delete companyConn;
    }
    // Static because the test framework builds a fresh fixture object for each test; ordinary
    // members would lose the connections between tests.
    static inline Connection* sysConn = nullptr;
    static inline Connection* pumpConn = nullptr;
    static inline Connection* companyConn = nullptr;
};

TEST_F(AdapterPg, EmptyResultHasNoCurrentRecordAndBlankValues) {
    sql(sys, "DELETE FROM ftpbilgi");
    Adapter a("ftpbilgi", sysConn->db());
    a.fill();
    LocalSet& s = a.rows();
    EXPECT_EQ(s.count(), 0);
    EXPECT_FALSE(s.hasCurrent());
    // Without a current record a read does not fail: it gives the blank of the asked type, here
    // empty text, false and a null time.
    EXPECT_EQ(s.text("gidendsy"), QString());
    EXPECT_FALSE(s.logical("drm"));
    EXPECT_TRUE(s.dateTime("gelentrh").isNull());
    EXPECT_EQ(s.fields().size(), 7u); // the six the jobs use and the row number
    // The kinds are known even though no row came back, so they cannot have been guessed from
    // values.
    EXPECT_EQ(s.fields()[s.fieldIndex("drm")].kind, LocalSet::Kind::Logical);
    EXPECT_EQ(s.fields()[s.fieldIndex("gidentrh")].kind, LocalSet::Kind::DateTime);
}

TEST_F(AdapterPg, AppendedRecordSendsEveryUpdatableFieldWithBlanks) {
    // Defaults that differ from the blanks make an omitted column visible: left out of the insert,
    // drm would be stored as true and gelendsy as 'x'.
    sql(sys, "DELETE FROM ftpbilgi; ALTER TABLE ftpbilgi ALTER drm SET DEFAULT true, ALTER gelendsy SET DEFAULT 'x'");
    Adapter a("ftpbilgi", sysConn->db());
    a.fill();
    LocalSet& s = a.rows();
    s.append();
    s.setValue("firma", QStringLiteral("ŞİRKET"));
    // 789 ms is 236.7 steps of 1/300 s; the nearest step is 237, which is 790 ms and is stored as
    // .79.
    s.setValue("gidentrh", QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6, 789)));
    s.setValue("gidendsy", QStringLiteral("E0001.zip"));
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    // The table is shared with other tests, so its defaults are put back before the checks.
    sql(sys, "ALTER TABLE ftpbilgi ALTER drm SET DEFAULT false, ALTER gelendsy DROP DEFAULT");
    // The server's defaults never apply: drm goes as false, gelendsy as empty text, gelentrh as null.
    EXPECT_EQ(sql(sys, "SELECT trim(firma)||'|'||gidentrh||'|'||gidendsy||'|'||coalesce(gelentrh::text,'null')||'|'||"
                       "gelendsy||'|'||drm FROM ftpbilgi"),
              "ŞİRKET|2026-03-01 14:05:06.79|E0001.zip|null||false")
        << "a datetime keeps 1/300 s";
    // Re-read after the send: the row as stored.
    ASSERT_EQ(a.rows().count(), 1);
    EXPECT_EQ(a.rows().text("firma"), QStringLiteral("ŞİRKET"));
    // After the send the appended record is an ordinary stored one; were it still marked as new,
    // the next send would insert it a second time.
    EXPECT_EQ(a.rows().records()[0].state, LocalSet::State::Unchanged);
    EXPECT_EQ(a.rows().dateTime("gidentrh"), QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6, 790)));

    // The table has no key: the row is found again by its whole contents, the time as kept.
    a.rows().setValue("gelentrh", QDateTime(QDate(2026, 3, 1), QTime(15, 0, 0, 999)));
    // 15:00:00.999 is 299.7 steps and becomes 300, a full second. The next send must look for the
    // row with 15:00:01, which works because the set was read again and holds the stored time.
    EXPECT_TRUE(a.send(Adapter::Scope::Current)) << a.sendError().toStdString();
    a.rows().setValue("drm", true);
    EXPECT_TRUE(a.send(Adapter::Scope::Current)) << a.sendError().toStdString();
    EXPECT_EQ(sql(sys, "SELECT gelentrh || '|' || drm FROM ftpbilgi"), "2026-03-01 15:00:01|true");
}

// The time is rounded to whole steps of 1/300 s and the step is turned back into whole
// milliseconds. 5 ms is 1.5 steps, rounded to 2, which is 6.67 ms and so 7; 991 ms is 297.3 steps,
// rounded to 297, which is 990 ms.
TEST(ServerDateTime, RoundsToTheNearestThreeHundredthOfASecond) {
    const struct {
        int ms, kept;
    } cases[] = {{0, 0},     {1, 0},     {2, 3},     {5, 7},     {789, 790}, {990, 990},
                 {991, 990}, {992, 993}, {995, 997}, {998, 997}, {999, 1000}};
    // The last second of a year: 999 ms rounds up to a full second and must carry through minute,
    // hour, day, month and year to midnight of 1 January 2027.
    const QDateTime base(QDate(2026, 12, 31), QTime(23, 59, 59));
    for (const auto& c : cases)
        EXPECT_EQ(serverDateTime(base.addMSecs(c.ms)), base.addMSecs(c.kept)) << c.ms;
}

// A class reads more columns than it may write. A change to a column outside the updatable list is
// dropped without an error, and the read after the send brings the server's value back.
TEST_F(AdapterPg, FieldOutsideTheUpdatableListIsNeverWritten) {
    sql(sys, "UPDATE asistan SET yol = 'C:\\Yedek\\', online = true");
    // The class name is not the table name: vizedar reads and writes asistan.
    Adapter a("vizedar", sysConn->db());
    a.fill();
    LocalSet& s = a.rows();
    ASSERT_EQ(s.count(), 1);
    EXPECT_TRUE(s.logical("online"));
    s.setValue("yol", QStringLiteral("D:\\Elsewhere\\"));
    s.setValue("online", false);
    // The result is true although yol was left out; only the change of online reached the server.
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(sql(sys, "SELECT yol||'|'||online FROM asistan"), "C:\\Yedek\\|false");
    EXPECT_EQ(a.rows().text("yol"), QStringLiteral("C:\\Yedek\\"));

    // A local change that is never sent is gone after the next re-read.
    a.rows().setValue("yol", QStringLiteral("X"));
    a.reread();
    EXPECT_EQ(a.rows().text("yol"), QStringLiteral("C:\\Yedek\\"));
}

// The row is found although its other columns no longer match what was read, and only the changed
// field is written. Sending the whole record would have put dosyala back to 10:00.
TEST_F(AdapterPg, OneRowSettingsTableIsWrittenWhateverElseChanged) {
    sql(sys, "UPDATE asistan SET online = true, dosyala = '10:00'");
    Adapter a("vizedar", sysConn->db());
    a.fill();
    // Another program changes the row, including an updatable column we do not touch.
    sql(sys, "UPDATE asistan SET yol = 'Z:\\', dosyala = '11:00', kredibakiye = 9");
    a.rows().setValue("online", false);
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(sql(sys, "SELECT online||'|'||dosyala||'|'||yol FROM asistan"), "false|11:00|Z:\\");
    // The settings row is shared and never planted anew here, so online is switched on again.
    sql(sys, "UPDATE asistan SET online = true");
}

TEST_F(AdapterPg, FirstRecordIsCurrentAfterASend) {
    sql(sys, "DELETE FROM backups; INSERT INTO backups (tarih, dosya, db, device) VALUES "
             "('2026-01-01', 'a.bak', 'A_2026', ''), ('2026-01-02', 'b.bak', 'B_2026', ''), "
             "('2026-01-03', 'c.bak', 'C_2026', '')");
    Adapter a("backups", sysConn->db());
    a.fill();
    LocalSet& s = a.rows();
    // Two steps from the first record lead to the third, c.bak, which is the one Scope::Current
    // sends.
    s.next();
    s.next();
    EXPECT_EQ(s.text("dosya"), QStringLiteral("c.bak"));
    s.setValue("device", QStringLiteral("disk"));
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(sql(sys, "SELECT dosya FROM backups WHERE device = 'disk'"), "c.bak");
    // The reference s is still good after the send, but its position is not: the first record is
    // current again. A loop that sends row by row cannot simply go on with next().
    EXPECT_EQ(s.text("dosya"), QStringLiteral("a.bak"));
    s.next();
    EXPECT_EQ(s.text("dosya"), QStringLiteral("b.bak"));
}

// By default a send overwrites what others wrote, but only in the fields changed in the set: row 1
// gets the new chbakiye in place of 99 and keeps the other program's cunvan. An update that finds
// no row is not turned into an insert.
TEST_F(AdapterPg, OverwriteWinsAndARowDeletedMeanwhileIsNotCreatedAgain) {
    sql(pump, "DELETE FROM ad_cari; INSERT INTO ad_cari (vmid, cunvan, chbakiye, chsatilan) VALUES "
              "(1, 'Bir', 0, 5), (2, 'İki', 0, 6), (3, 'Üç', 0, 7)");
    Adapter a("ad_cari", pumpConn->db());
    a.fill();
    LocalSet& s = a.rows();
    ASSERT_EQ(s.count(), 3);
    sql(pump,
        "UPDATE ad_cari SET cunvan = 'Başkası', chbakiye = 99 WHERE vmid = 1; DELETE FROM ad_cari WHERE vmid = 2");
    for (s.first(); !s.eof(); s.next()) {
        s.setValue("chbakiye", Decimal::parse("1250.75").value());
        s.setValue("chsatilan", 0);
    }
    // The deleted row 2 does not make the send fail.
    EXPECT_TRUE(a.send(Adapter::Scope::All));
    EXPECT_EQ(
        sql(pump,
            "SELECT string_agg(vmid||':'||cunvan||':'||chbakiye||':'||chsatilan, ',' ORDER BY vmid) FROM ad_cari"),
        "1:Başkası:1250.75:0.00,3:Üç:1250.75:0.00");
    // Row 2 has left the set as well, because the send read the table again.
    EXPECT_EQ(a.rows().count(), 2);
}

// Sent is more than a yes or no: as a truth value it tells that nothing was refused, while written
// and gone count what became of the rows. A caller that must know its change arrived has to look
// at the counts.
TEST_F(AdapterPg, ASendTellsWhenTheRowToOverwriteWasGone) {
    sql(pump, "DELETE FROM ad_cari; INSERT INTO ad_cari (vmid, chbakiye) VALUES (1, 10), (2, 20)");
    Adapter a("ad_cari", pumpConn->db());
    a.fill();
    a.rows().setValue("chbakiye", Decimal(11));
    sql(pump, "DELETE FROM ad_cari WHERE vmid = 1");
    const Adapter::Sent gone = a.send(Adapter::Scope::Current);
    // A vanished row is no error, so this is true although nothing was stored.
    EXPECT_TRUE(gone);
    EXPECT_TRUE(gone.wroteNothing());
    EXPECT_EQ(gone.gone, 1);
    EXPECT_EQ(sql(pump, "SELECT count(*) FROM ad_cari"), "1"); // not created again
    // The send read the table again, so the current record is now vmid 2, whose 20 becomes 21.
    a.rows().setValue("chbakiye", Decimal(21));
    const Adapter::Sent sent = a.send(Adapter::Scope::Current);
    EXPECT_TRUE(sent);
    EXPECT_EQ(sent.written, 1);
    EXPECT_EQ(sent.gone, 0);
    EXPECT_EQ(sql(pump, "SELECT chbakiye FROM ad_cari"), "21.00");
}

// The rows of a send share their statements' texts: each row must still carry its own values,
// a null among them, past a row gone meanwhile and a refused one, and into the next send.
TEST_F(AdapterPg, RowsSharingAStatementEachSendTheirOwnValues) {
    sql(pump, "DELETE FROM ad_cari; INSERT INTO ad_cari (vmid, cunvan, chbakiye) SELECT i, 'A' || i, 0"
              " FROM generate_series(1, 5) i");
    Adapter a("ad_cari", pumpConn->db());
    a.fill();
    LocalSet& s = a.rows();
    // Titles are paired with records by position, so the expected result relies on the rows coming
    // in vmid order. The empty QVariant makes the second title a null, which the query shows as
    // '-'.
    const QVariant titles[] = {QStringLiteral("Bir"), QVariant(), QStringLiteral("Üç"), QStringLiteral("Dört"),
                               QStringLiteral("Beş")};
    int i = 0;
    for (s.first(); !s.eof(); s.next(), ++i) {
        s.setValue("cunvan", titles[i]);
        s.setValue("chbakiye", Decimal(10 * (i + 1)));
    }
    sql(pump, "DELETE FROM ad_cari WHERE vmid = 3");
    // Row 3 is gone, yet row 4 must be stored with its own title and 40, not with those left over
    // from row 3.
    const Adapter::Sent sent = a.send(Adapter::Scope::All);
    EXPECT_TRUE(sent);
    EXPECT_EQ(sent.written, 4);
    EXPECT_EQ(sent.gone, 1);
    const char* const stored = "SELECT string_agg(vmid||':'||coalesce(cunvan, '-')||':'||chbakiye, ',' ORDER BY vmid)"
                               " FROM ad_cari";
    EXPECT_EQ(sql(pump, stored), "1:Bir:10.00,2:-:20.00,4:Dört:40.00,5:Beş:50.00");

    // A refused row ends the next send; the rows before it went through the same statement.
    LocalSet& again = a.rows();
    // The four remaining rows are 1, 2, 4 and 5. Row 4's text is too long for its column, so the
    // server refuses it in the middle of the send.
    for (again.first(); !again.eof(); again.next())
        again.setValue("ctip",
                       again.integer("vmid") == 4 ? QStringLiteral("too long for char(1)") : QStringLiteral("K"));
    EXPECT_FALSE(a.send(Adapter::Scope::All));
    // There is no rollback: 1 and 2 stay written, 4 is unchanged and 5 was never tried.
    EXPECT_EQ(sql(pump, "SELECT string_agg(vmid||':'||coalesce(ctip, '-'), ',' ORDER BY vmid) FROM ad_cari"),
              "1:K,2:K,4:-,5:-");
    // Drops the local values the failed send left behind, so the next send carries only what is
    // set after this.
    a.reread();
    LocalSet& third = a.rows();
    for (third.first(); third.integer("vmid") != 1; third.next()) {
    }
    third.setValue("chbakiye", Decimal(11));
    // The refusal must not spoil later sends: the same adapter writes again, and with the new
    // value.
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(sql(pump, "SELECT chbakiye FROM ad_cari WHERE vmid = 1"), "11.00");
}

// With overwrite off, the values read at the start must still be on the server. Row 1 goes from 10
// to 11; row 2, read as 20, is now 21, which is a conflict and ends the send before row 3.
TEST_F(AdapterPg, WithoutOverwriteAChangedRowIsAConflict) {
    sql(pump, "DELETE FROM ad_cari; INSERT INTO ad_cari (vmid, chbakiye) VALUES (1, 10), (2, 20), (3, 30)");
    Adapter a("ad_cari", pumpConn->db());
    a.fill();
    LocalSet& s = a.rows();
    sql(pump, "UPDATE ad_cari SET chbakiye = 21 WHERE vmid = 2");
    for (s.first(); !s.eof(); s.next())
        s.setValue("chbakiye", s.number("chbakiye") + Decimal(1));
    // ad_cari never re-reads without a send; keep the set to look at it: the class re-reads, so
    // look at the server instead.
    EXPECT_FALSE(a.send(Adapter::Scope::All, false));
    // Row 2 would show 21 in either case, since 20 + 1 is also 21. The false result and the 30
    // still in row 3 are what prove the conflict.
    EXPECT_EQ(sql(pump, "SELECT string_agg(chbakiye::text, ',' ORDER BY vmid) FROM ad_cari"), "11.00,21.00,30.00");
}

// The first record is refused, so the valid change to the second is not sent either, and
// sendError() keeps the reason.
TEST_F(AdapterPg, RefusedStatementEndsTheSendWithFalse) {
    sql(pump, "DELETE FROM ad_cari; INSERT INTO ad_cari (vmid, ctip) VALUES (1, 'A'), (2, 'B')");
    Adapter a("ad_cari", pumpConn->db());
    a.fill();
    LocalSet& s = a.rows();
    s.setValue("ctip", QStringLiteral("too long for char(1)"));
    s.next();
    s.setValue("ctip", QStringLiteral("C"));
    EXPECT_FALSE(a.send(Adapter::Scope::All));
    EXPECT_FALSE(a.sendError().isEmpty());
    EXPECT_EQ(sql(pump, "SELECT string_agg(ctip, ',' ORDER BY vmid) FROM ad_cari"), "A,B");
}

// A character the product's code page lacks would be stored as '?' without a word: the send is
// refused with the table, the column and the value, and the server keeps what it had.
TEST_F(AdapterPg, ATextOutsideTheCodePageIsRefusedBeforeItIsSent) {
    sql(sys, "DELETE FROM ftpbilgi");
    Adapter a("ftpbilgi", sysConn->db());
    a.fill();
    a.rows().append();
    // Ş and its small form exist in Windows-1254, the last character does not; one such character
    // is enough to refuse the record.
    a.rows().setValue("firma", QStringLiteral("Şube 中"));
    EXPECT_FALSE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(a.sendError(), "ftpbilgi.firma: 'Şube 中' değerinde Windows-1254 ile yazılamayan bir karakter var; "
                             "kaydedilmedi.");
    // The check comes before the insert, so no partial row with a replaced character is left
    // behind.
    EXPECT_EQ(sql(sys, "SELECT count(*) FROM ftpbilgi"), "0");

    sql(sys, "INSERT INTO ftpbilgi (firma, gidendsy) VALUES ('Şube', 'E1.zip')");
    // Filling again throws away the refused record, which would otherwise still be waiting in the
    // set.
    a.fill();
    a.rows().setValue("gidendsy", QStringLiteral("E1 €.zip")); // in the code page
    EXPECT_TRUE(a.send(Adapter::Scope::Current)) << a.sendError().toStdString();
    a.rows().setValue("gidendsy", QStringLiteral("E1 ✓.zip"));
    EXPECT_FALSE(a.send(Adapter::Scope::Current));
    // The refused edit leaves the text of the send before it in place.
    EXPECT_EQ(sql(sys, "SELECT trim(firma) || '|' || gidendsy FROM ftpbilgi"), "Şube|E1 €.zip");
}

// Of the six rows the clause lets four through: the one with sturu 'A' and the one already entegre
// stay out. Of those four, two belong to account 7.
TEST_F(AdapterPg, KposveresiyeChangesExactlyTheRowsOfOneAccount) {
    sql(company, "DELETE FROM posveresiye; INSERT INTO posveresiye (tarih, cari, sturu, tutar, entegre, kredig) VALUES "
                 "('2026-02-01', 7, 'M', 10.50, false, 0), ('2026-02-02', 7, 'M', 11.00, false, 0), "
                 "('2026-02-01', 8, 'M', 10.50, false, 0), ('2026-02-03', 8, 'M', 12.00, false, 0), "
                 "('2026-02-04', 7, 'A', 13.00, false, 0), ('2026-02-05', 7, 'M', 14.00, true, 0)");
    Adapter a("kposveresiye", companyConn->db(), {QStringLiteral("where sturu<>'A' and entegre='False' and kredig=0")});
    a.fill();
    LocalSet& s = a.rows();
    ASSERT_EQ(s.count(), 4);
    // This changes records of the local set and returns how many; the server learns of it only at
    // the send.
    const int changed = localquery::update(s, [](const localquery::Row& r) { return r.integer("cari") == 7; },
                                           {{QStringLiteral("kredig"), 1}});
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(a.send(Adapter::Scope::All));
    EXPECT_EQ(
        sql(company,
            "SELECT string_agg(cari||':'||sturu||':'||tutar||':'||kredig, ',' ORDER BY tarih, cari) FROM posveresiye"),
        "7:M:10.50:1,8:M:10.50:0,7:M:11.00:1,8:M:12.00:0,7:A:13.00:0,7:M:14.00:0");
    // The two changed rows now have kredig 1 and no longer meet the clause, so only those of
    // account 8 remain.
    EXPECT_EQ(a.rows().count(), 2); // re-read with the same clause
}

TEST_F(AdapterPg, TwoStoredRowsAlikeInEveryColumnAreNeitherTouched) {
    // No key and no primary key: the old values are the identity, and they name two rows.
    sql(sys, "DELETE FROM ftpicerik; INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno) VALUES "
             "('ABC', 'a.csv', 'x;y', 1), ('ABC', 'a.csv', 'x;y', 1)");
    Adapter a("ftpicerik", sysConn->db());
    a.fill();
    // An update that names both rows would change two for one edited record; it is refused and
    // both keep their text.
    a.rows().setValue("icerik", QStringLiteral("changed"));
    EXPECT_FALSE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(sql(sys, "SELECT string_agg(icerik, ',') FROM ftpicerik"), "x;y,x;y");
}

// The two sales are equal in all the planted columns, so old values could not tell them apart.
// With a primary key the change reaches exactly one, and it does so even when the row's other
// columns have changed since the read.
TEST_F(AdapterPg, TwoSalesAlikeAreToldApartByThePrimaryKey) {
    sql(company, "DELETE FROM posveresiye; INSERT INTO posveresiye (tarih, cari, sturu, tutar, kredig) VALUES "
                 "('2026-02-01', 7, 'M', 10.50, 0), ('2026-02-01', 7, 'M', 10.50, 0)");
    Adapter a("kposveresiye", companyConn->db(), {QStringLiteral("where kredig=0")});
    a.fill();
    a.rows().setValue("kredig", 1);
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    EXPECT_EQ(sql(company, "SELECT string_agg(kredig::text, ',' ORDER BY kredig) FROM posveresiye"), "0,1");
    // Another writer changing the row meanwhile does not stop the change either.
    a.rows().first();
    // The read after the first send left just the row with kredig 0 in the set; this alters that
    // row behind the set's back.
    sql(company, "UPDATE posveresiye SET entegre = true, tutar = 99 WHERE kredig = 0");
    a.rows().setValue("kredig", 1);
    EXPECT_TRUE(a.send(Adapter::Scope::Current));
    // kredig is written while the other writer's 99 stays, since tutar was not changed in the set.
    EXPECT_EQ(sql(company, "SELECT string_agg(kredig::text || ':' || tutar, ',' ORDER BY tutar) FROM posveresiye"),
              "1:10.50,1:99.00");
}

// For these classes an edit, an appended record and a removal are all accepted locally and a send
// reports success, yet nothing is written. Callers cannot tell from the result that such a class
// does not store.
TEST_F(AdapterPg, ReadOnlyClassesAndFirmalarLeaveTheDatabaseUnchanged) {
    sql(sys, "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true)");
    sql(company, "DELETE FROM sevk; INSERT INTO sevk (evrakno, bag, miktar, tip, tur) VALUES ('S1', 4, 2.5, 'G', 'A')");
    {
        Adapter f("firmalar", sysConn->db());
        f.fill();
        LocalSet& s = f.rows();
        s.setValue("firma", QStringLiteral("XYZ"));
        s.append();
        s.setValue("firma", QStringLiteral("NEW"));
        EXPECT_TRUE(f.send(Adapter::Scope::All));
        // The read after the send has undone the edit and dropped the appended record.
        EXPECT_EQ(f.rows().text("firma"), QStringLiteral("ABC")); // re-read
    }
    {
        Adapter k("kslsevk", companyConn->db(), {QStringLiteral("where LTRIM(RTRIM(tur))='A' And bag=4")});
        k.fill();
        LocalSet& s = k.rows();
        ASSERT_EQ(s.count(), 1);
        s.setValue("miktar", 9);
        s.append();
        EXPECT_TRUE(k.send(Adapter::Scope::All));
        // The appended record went with the read after the send, so this is the one stored row,
        // and its removal must not reach the server either.
        s.first();
        s.remove();
        EXPECT_TRUE(k.send(Adapter::Scope::All));
    }
    EXPECT_EQ(sql(sys, "SELECT string_agg(trim(firma), ',') FROM firmalar"), "ABC");
    EXPECT_EQ(sql(company, "SELECT string_agg(evrakno||':'||miktar, ',') FROM sevk"), "S1:2.50");
}

// PostgreSQL refuses a statement that names the same column twice, so the updatable list must hold
// each name once.
TEST_F(AdapterPg, NameListedTwiceIsWrittenOnce) {
    sql(pump, "DELETE FROM ad_cari");
    Adapter a("ad_cari", pumpConn->db());
    EXPECT_EQ(a.adapterClass().updatable.count(QStringLiteral("csontarih")), 1);
    a.fill();
    LocalSet& s = a.rows();
    // A new record first and a change of it afterwards, so both the insert and the update are
    // built from the list.
    s.append();
    s.setValue("vmid", 42);
    s.setValue("csontarih", QDateTime(QDate(2026, 4, 5), QTime(0, 0)));
    ASSERT_TRUE(a.send(Adapter::Scope::Current)) << a.sendError().toStdString();
    a.rows().setValue("csontarih", QDateTime(QDate(2026, 4, 6), QTime(0, 0)));
    ASSERT_TRUE(a.send(Adapter::Scope::Current)) << a.sendError().toStdString();
    EXPECT_EQ(sql(pump, "SELECT vmid||':'||csontarih FROM ad_cari"), "42:2026-04-06 00:00:00");
}

// The two arguments are a day and a shift. A current account's sale counts when it is on that day
// in a later shift, or on a later day in any shift. The vmid comes from ad_cari through cariid:
// 501 is account 7 and 502 is account 8.
TEST_F(AdapterPg, PtsayacacKeepsCurrentAccountSalesAfterTheShift) {
    // Tarih holds the day of the sale, as the pump automation writes it.
    sql(pump, "DELETE FROM ad_transec; DELETE FROM ad_cari;"
              "INSERT INTO ad_cari (id, vmid) VALUES (501, 7), (502, 8);"
              "INSERT INTO ad_transec (caritip, cariid, tarih, vardiyano, tutar) VALUES "
              "('C', 501, '2026-03-10', 2, 1.00),"   // on D in shift N: out
              "('C', 501, '2026-03-10', 3, 2.00),"   // on D in shift N+1: in
              "('C', 502, '2026-03-11', 1, 4.00),"   // later date, any shift: in
              "('N', 502, '2026-03-11', 5, 8.00),"   // not a current account: out
              "('N', 502, '2026-03-10', 4, 16.00),"  // not a current account: out
              "('C', 501, '2026-03-09', 9, 32.00)"); // earlier date: out
    Adapter a("ptsayacac", pumpConn->db(), {QStringLiteral("2026-03-10"), QStringLiteral("2")});
    // A plain date is written into the select as midnight of that day.
    EXPECT_TRUE(a.selectCommand().contains(QStringLiteral("CAST('2026-03-10 00:00:00' AS timestamp)")));
    a.fill();
    LocalSet& s = a.rows();
    QStringList got;
    for (s.first(); !s.eof(); s.next())
        got << s.text("VMID") + ":" + s.number("Tutar").toString();
    // The expected list is sorted, so the test does not depend on the order the rows are read in.
    got.sort();
    EXPECT_EQ(got, QStringList({"7:2", "8:4"}));
    QStringList names;
    for (const auto& f : s.fields())
        names << f.name.toLower();
    // The whole list is compared, so an extra column or another order would fail as well.
    EXPECT_EQ(names, QStringList({"id", "tarih", "vardiyano", "tutar", "vmid"}));
}

TEST_F(AdapterPg, PtsayacacRefusesArgumentsOfTheWrongForm) {
    // The arguments become part of the select's text, so their form is checked. Turned away are a
    // date with the day first, a day that does not exist, a shift that is not just a number, a
    // missing shift and an empty one.
    const std::vector<QStringList> bad = {
        {"10/03/2026", "2"}, {"2026-02-30", "2"}, {"2026-03-10", "2 or 1=1"}, {"2026-03-10"}, {"2026-03-10", ""}};
    // The constructor itself throws, so no adapter with a malformed select comes into being.
    for (const QStringList& args : bad)
        EXPECT_THROW(Adapter("ptsayacac", pumpConn->db(), args), DbError) << args.join(',').toStdString();
}

// Set names are compared without regard to case, and a name has one set at a time: the later fill
// takes the name over and the earlier adapter is left without a set.
TEST_F(AdapterPg, FillUnderANameInUseReplacesTheEarlierSet) {
    auto first = std::make_unique<Adapter>("backups", sysConn->db());
    first->setLocalName("shared_name");
    first->fill();
    Adapter second("ftpbilgi", sysConn->db());
    second.setLocalName("SHARED_NAME");
    second.fill();
    // The earlier adapter notices the loss: set() gives null and rows() throws, so it cannot hand
    // out the other adapter's records.
    EXPECT_EQ(first->set(), nullptr);
    EXPECT_THROW(first->rows(), DbError);
    ASSERT_NE(second.set(), nullptr);
    first.reset(); // releasing the earlier adapter leaves the new owner's set alone
    EXPECT_EQ(LocalSets::instance().find("shared_name"), second.set());
    // drm is a column of ftpbilgi, which shows whose records the name now leads to.
    EXPECT_TRUE(second.rows().hasField("drm"));
}

// With no local name given, the set is registered under the class name, and it lives as long as
// the adapter that filled it.
TEST_F(AdapterPg, ReleasingAnAdapterClosesItsSet) {
    {
        Adapter a("backups", sysConn->db());
        a.fill();
        EXPECT_NE(LocalSets::instance().find("backups"), nullptr);
    }
    EXPECT_EQ(LocalSets::instance().find("backups"), nullptr);
}

// The amounts have 18 digits, more than a double can hold: 9999999999999999.99 would turn into
// 10000000000000000. They must stay Decimal on the way in, in the set and on the way out, with
// either sign.
TEST_F(AdapterPg, DecimalsRoundTripExactly) {
    sql(pump, "DELETE FROM ad_cari; INSERT INTO ad_cari (vmid, chbakiye, ckreditavan) VALUES "
              "(1, 9999999999999999.99, -0.01)");
    Adapter a("ad_cari", pumpConn->db());
    a.fill();
    LocalSet& s = a.rows();
    EXPECT_EQ(s.number("chbakiye"), Decimal::parse("9999999999999999.99").value());
    EXPECT_EQ(s.number("ckreditavan"), Decimal::parse("-0.01").value());
    EXPECT_EQ(s.fields()[s.fieldIndex("vmid")].kind, LocalSet::Kind::Number);
    s.setValue("chbakiye", Decimal::parse("-9999999999999999.98").value());
    s.setValue("ckreditavan", Decimal::parse("0.07").value());
    ASSERT_TRUE(a.send());
    EXPECT_EQ(sql(pump, "SELECT chbakiye||'|'||ckreditavan FROM ad_cari"), "-9999999999999999.98|0.07");
    EXPECT_EQ(a.rows().number("chbakiye"), Decimal::parse("-9999999999999999.98").value());
    // The stored value is itself a Decimal, so number() is not merely converting back from a
    // rounded type.
    EXPECT_EQ(a.rows().value("chbakiye").metaType(), QMetaType::fromType<Decimal>());
}

// Building the adapter does not touch the table; the missing one is noticed at fill(). The
// server's own text comes through in DbError.
TEST_F(AdapterPg, MissingSourceRaisesTheServersErrorAndBuildsNoSet) {
    Adapter a("cari", sysConn->db()); // a company table, asked of the system database
    try {
        a.fill();
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message.contains(QStringLiteral("does not exist"))) << e.message.toStdString();
    }
    // A failed fill leaves nothing behind, neither in the adapter nor in the registry, and
    // reread() has no set to renew and throws.
    EXPECT_EQ(a.set(), nullptr);
    EXPECT_EQ(LocalSets::instance().find("cari"), nullptr);
    EXPECT_THROW(a.reread(), DbError);
}

TEST_F(AdapterPg, FillOnAClosedConnectionRaises) {
    // Uses a connection of its own, since closing a shared one would break the tests that follow.
    auto c = Station::shared().connect(sys);
    Adapter a("vizedar", c->db());
    c->db().close();
    // A lost connection must not look like an empty table.
    EXPECT_THROW(a.fill(), DbError);
}

TEST_F(AdapterPg, UnknownClassRaises) {
    EXPECT_THROW(Adapter("nosuchclass", sysConn->db()), DbError);
}

// The removed row differs from the first only in db, and its device is NULL, which a plain = in
// SQL never matches. It must be found all the same, and its neighbour must stay.
TEST_F(AdapterPg, DeletionReachesOnlyItsRow) {
    sql(sys,
        "DELETE FROM backups; INSERT INTO backups (tarih, dosya, db, device) VALUES "
        "('2026-01-01', 'a.bak', 'A', NULL), ('2026-01-01', 'a.bak', 'B', NULL), ('2026-01-01', 'b.bak', 'A', NULL)");
    Adapter a("backups", sysConn->db());
    a.fill();
    LocalSet& s = a.rows();
    s.next();
    s.remove();
    // The record leaves the set at once, while the server's row goes with the send.
    EXPECT_EQ(s.count(), 2);
    EXPECT_TRUE(a.send());
    EXPECT_EQ(sql(sys, "SELECT string_agg(dosya||db, ',' ORDER BY dosya, db) FROM backups"), "a.bakA,b.bakA");
}

} // namespace

// Narrowing rewrites the select's column list, in the order given, and keeps the clause. It has to
// come before fill() to shape the set. A class that joins tables keeps its full select, so a
// caller may still receive more columns than it named.
TEST_F(AdapterPg, NarrowedReadGivesOnlyTheNamedColumnsAndLeavesJoinsAlone) {
    Adapter a("kslsevk", companyConn->db(), {QStringLiteral("where 1=0")});
    a.narrow({QStringLiteral("bag"), QStringLiteral("tutar")});
    EXPECT_EQ(a.selectCommand(), QStringLiteral("select bag,tutar from sevk where 1=0"));
    // The clause matches no row, which is enough here: the columns come from the result's shape,
    // not its rows.
    a.fill();
    ASSERT_EQ(a.rows().fields().size(), 2u);
    EXPECT_EQ(a.rows().fields()[1].name.toLower(), QStringLiteral("tutar"));

    Adapter join("ptsayacac", pumpConn->db(), {QStringLiteral("2026-03-10"), QStringLiteral("2")});
    const QString before = join.selectCommand();
    join.narrow({QStringLiteral("ID")});
    EXPECT_EQ(join.selectCommand(), before);
}
