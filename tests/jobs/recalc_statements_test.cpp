// The statements of the recalculation rendered in T-SQL against the texts of their templates.
#include "jobs/recalc/accounts.h"
#include "jobs/recalc/depotstock.h"
#include "jobs/recalc/fuel.h"

#include <gtest/gtest.h>

namespace {
// Dereferences the parse result without a check, so a caller may pass only literals that parse.
Decimal d(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// The program's steps as the literal sequence sends them, depot tests answered by `exists`.
QStringList texts(const ItemProgram& p, const std::function<bool(const DepotStep&)>& exists = {}) {
    QStringList out;
    const Dialect tsql(Dialect::Kind::MSSql);
    for (const Step& s : p.steps) {
        // A step holds either a Statement or a DepotStep. A statement marked unsent still takes
        // its place in the list, so an expected list shows how many were held back and where.
        if (const auto* st = std::get_if<Statement>(&s))
            out << (st->unsent ? QStringLiteral("<not sent>") : render(*st, tsql));
        else {
            const auto& dp = std::get<DepotStep>(s);
            // `exists` is asked once per depot step, in program order, so a callback may count its
            // calls. With no callback given, a depot step comes out as an insert.
            out << (exists && exists(dp) ? renderDepotUpdate(dp) : renderDepotInsert(dp));
        }
    }
    return out;
}
} // namespace

// The limit is applied to the rounded value. 99999999999.994 rounds down and keeps its eleven
// integer digits, while 99999999999.995 rounds up to 100000000000.00, which has twelve, and gives
// no text. A value that rounds to zero loses its sign: -0.004 becomes 0.00, not -0.00.
TEST(RecalcStatements, PictureRoundsHalfAwayAndRefusesTwelveDigits) {
    const std::vector<std::pair<const char*, std::optional<QString>>> cases{{"12", "12.00"},
                                                                            {"1.005", "1.01"},
                                                                            {"-2.345", "-2.35"},
                                                                            {"-0.004", "0.00"},
                                                                            {"10.125", "10.13"},
                                                                            {"0", "0.00"},
                                                                            {"99999999999.994", "99999999999.99"},
                                                                            {"99999999999.995", std::nullopt},
                                                                            {"-123456789012", std::nullopt},
                                                                            {"-99999999999.99", "-99999999999.99"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(picture(d(in)), out) << in;
}

// Style 101 tells SQL Server to read month/day/year, so 3/7/2026 is 7 March whatever the session's
// date format. PostgreSQL gets the ISO order, which needs no style.
TEST(RecalcStatements, DatesAsConvertInTsqlAndCastInPostgres) {
    EXPECT_EQ(Dialect(Dialect::Kind::MSSql).usDate(QDate(2026, 3, 7)), "convert(datetime,'3/7/2026',101)");
    EXPECT_EQ(Dialect(Dialect::Kind::MSSql).usDate(QDate(2026, 12, 25)), "convert(datetime,'12/25/2026',101)");
    EXPECT_EQ(Dialect(Dialect::Kind::Postgres).usDate(QDate(2026, 3, 7)), "CAST('2026-03-07' AS timestamp)");
}

TEST(RecalcStatements, FuelPhaseTexts) {
    // The months are zeroed for 1 to 12, then the totals. Nothing here touches songrfyt and
    // songrtrh, so a last price stays until a program sets a new one.
    EXPECT_EQ(fuelResets(),
              QStringList({"UPDATE ayakit set dbstokdeg=0", "UPDATE tank set tankdb=0,tsdurum=0,tankg=0,tankc=0",
                           "UPDATE ayakitdonem set g1=0,c1=0", "UPDATE ayakitdonem set g2=0,c2=0",
                           "UPDATE ayakitdonem set g3=0,c3=0", "UPDATE ayakitdonem set g4=0,c4=0",
                           "UPDATE ayakitdonem set g5=0,c5=0", "UPDATE ayakitdonem set g6=0,c6=0",
                           "UPDATE ayakitdonem set g7=0,c7=0", "UPDATE ayakitdonem set g8=0,c8=0",
                           "UPDATE ayakitdonem set g9=0,c9=0", "UPDATE ayakitdonem set g10=0,c10=0",
                           "UPDATE ayakitdonem set g11=0,c11=0", "UPDATE ayakitdonem set g12=0,c12=0",
                           "UPDATE ayakitdonem set topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0"}));
    // A row whose tankno is neither 3 nor 4 moves to the first tank of the list, 3. A NULL tankno
    // stays NULL, because <> against NULL is not true.
    EXPECT_EQ(tankCorrection(7, {3, 4}), "UPDATE ahareket set tankno=3 where aybag=7 and tankno<>3 and tankno<>4");
    // v pairs a fuel with its first tank, o lists the fuel's tanks. A row of fuel 7 with tank 4 is
    // found in o and stays; one with tank 5 moves to 3, although fuel 8 has a tank 5, because o is
    // matched on both columns. IS NOT NULL is needed because NOT EXISTS would be true for a NULL
    // tankno, which the single form leaves alone.
    EXPECT_EQ(tankCorrections({{7, {3, 4}}, {8, {5}}}, Dialect(Dialect::Kind::MSSql)),
              "UPDATE ahareket SET tankno=v.k1 FROM ahareket JOIN (VALUES (7,3),(8,5)) AS v(k0,k1) ON "
              "ahareket.aybag=v.k0 AND ahareket.tankno IS NOT NULL AND NOT EXISTS (SELECT 1 FROM (VALUES "
              "(7,3),(7,4),(8,5)) AS o(f,n) WHERE o.f=ahareket.aybag AND o.n=ahareket.tankno)");
    // PostgreSQL joins the updated table to FROM by itself; naming ahareket there again would
    // bring in a second, unrelated instance of it. The casts give the VALUES columns their types.
    EXPECT_TRUE(tankCorrections({{7, {3}}}, Dialect(Dialect::Kind::Postgres))
                    .startsWith("UPDATE ahareket SET tankno=v.k1 FROM (VALUES (CAST(7 AS bigint),CAST(3 AS bigint))) "
                                "AS v(k0,k1) WHERE ahareket.aybag=v.k0 AND"));

    int reads = 0;
    // Tank 9 in the first list is not among the fuel's tanks 3 and 4, so that row adds to the
    // fuel's value but to no tank.
    const ItemProgram p = fuelProgram(
        7, {3, 4}, {{3, d("10"), d("1"), d("100.5")}, {9, d("2"), d("1"), d("-4")}},
        {{3, 1, true, d("5.555"), d("55")}, {4, 2, false, d("1"), d("-2")}, {3, 13, true, d("1"), d("1")}},
        {{4, 5, true, d("6"), d("60")}, {3, 12, false, d("-1"), d("-10")}}, [&](bool in) -> std::optional<LastPrice> {
            ++reads;
            if (in) return LastPrice{d("9.876"), QDate(2026, 3, 7)};
            return std::nullopt;
        });
    // A row of the second list updates ayakitdonem, then the tank, then the last price if there is
    // one; a row of the third updates the tank first and sets no price. 5.555 enters month, total
    // and tank alike as 5.56. A negative amount keeps its sign, giving +-4.00, which SQL reads as
    // adding -4.00.
    EXPECT_EQ(
        texts(p),
        QStringList(
            {"UPDATE ayakit set dbstokdeg=dbstokdeg+100.50 where asira=7",
             "UPDATE tank set tankdb=tankdb+10.00 where tsbag=7 and tsira=3",
             "UPDATE ayakit set dbstokdeg=dbstokdeg+-4.00 where asira=7",
             "UPDATE ayakitdonem set g1=g1+5.56,topgiren=topgiren+5.56,topgirendeg=topgirendeg+55.00 where abag=7",
             "UPDATE tank set tankg=tankg+5.56 where tsbag=7 and tsira=3",
             "UPDATE ayakitdonem set songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101) where abag=7",
             "UPDATE ayakitdonem set c2=c2+1.00,topcikan=topcikan+1.00,topcikandeg=topcikandeg+-2.00 where abag=7",
             "UPDATE tank set tankc=tankc+1.00 where tsbag=7 and tsira=4",
             "UPDATE ayakitdonem set g13=g13+1.00,topgiren=topgiren+1.00,topgirendeg=topgirendeg+1.00 where abag=7",
             "UPDATE tank set tankg=tankg+1.00 where tsbag=7 and tsira=3",
             "UPDATE ayakitdonem set songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101) where abag=7",
             "UPDATE tank set tankg=tankg+6.00 where tsbag=7 and tsira=4",
             "UPDATE ayakitdonem set g5=g5+6.00,topgiren=topgiren+6.00,topgirendeg=topgirendeg+60.00 where abag=7",
             "UPDATE tank set tankc=tankc+-1.00 where tsbag=7 and tsira=3",
             // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement, wrapped
             "UPDATE ayakitdonem set c12=c12+-1.00,topcikan=topcikan+-1.00,topcikandeg=topcikandeg+-10.00 where "
             "abag=7"}));
    // Three rows of the second list need a price, two incoming and one outgoing. Two calls mean
    // the incoming answer was kept and reused for the month 13 row.
    EXPECT_EQ(reads, 2) << "each last-price function read once per fuel";

    // Folded: one statement per row, the month 13 statement left out as the server refuses it.
    const Folded f = fold(p.steps);
    QStringList folded;
    for (const Statement& s : f.updates)
        folded << renderFolded(s, Dialect(Dialect::Kind::MSSql));
    // Additions to one row are summed: dbstokdeg gets 100.50 - 4.00 = 96.50 and topgiren 5.56 +
    // 6.00 = 11.56. The 1.00 of month 13 is missing from topgiren, while its tank statement still
    // counts: tankg is 5.56 + 1.00 = 6.56. Rows and columns stand in the order of their first
    // appearance. topcikan sums to 0.00 and is still written.
    EXPECT_EQ(
        folded,
        QStringList({"UPDATE ayakit set dbstokdeg=dbstokdeg+96.50 where asira=7",
                     "UPDATE tank set tankdb=tankdb+10.00,tankg=tankg+6.56,tankc=tankc+-1.00 where tsbag=7 and tsira=3",
                     "UPDATE ayakitdonem set g1=g1+5.56,topgiren=topgiren+11.56,topgirendeg=topgirendeg+115.00,"
                     "songrfyt=9.88,songrtrh=convert(datetime,'3/7/2026',101),c2=c2+1.00,topcikan=topcikan+0.00,"
                     "topcikandeg=topcikandeg+-12.00,g5=g5+6.00,c12=c12+-1.00 where abag=7",
                     "UPDATE tank set tankc=tankc+1.00,tankg=tankg+6.00 where tsbag=7 and tsira=4"}));
}

TEST(RecalcStatements, OilAndGoodsPhaseTexts) {
    const auto noPrice = [](bool) -> std::optional<LastPrice> { return std::nullopt; };
    // The two directions get different prices so that a swap of songrfyt and sonckfyt would show
    // in the texts.
    const auto somePrice = [](bool in) -> std::optional<LastPrice> {
        return LastPrice{in ? d("1.5") : d("2.25"), QDate(2026, 1, 31)};
    };
    const std::vector<SheetRow> sheets{{1, d("10"), d("2.5"), d("100")}, {1, d("5"), d("3.125"), d("60")}};
    const std::vector<SummaryRow> sums{{2, 3, true, d("7"), d("23.33")}, {2, 4, false, d("3"), d("13.34")}};
    const std::vector<TransferRow> transfers{{1, 4, true, d("4"), d("40")}, {5, 4, false, d("2"), d("20")}};
    int tests = 0;
    // The first test answers no, and so does a test for depot 5; others answer yes. tests++ stands
    // on the left of && so that it advances on every call. Depot 1 is therefore inserted once and
    // updated after that, and depot 2 counts as already present.
    const auto firstMissing = [&](const DepotStep& s) { return tests++ > 0 && s.depot != 5; };

    EXPECT_EQ(oilKind().resets.first(), "UPDATE yag set dbstok=0,dbalis=0");
    EXPECT_EQ(oilKind().resets[1], "UPDATE yagdepo set dnbasi=0,miktar=0,giris=0,ckis=0");
    EXPECT_EQ(oilKind().resets.last(), "UPDATE yagdonem set topgiren=0,topcikan=0,topgirendeg=0,topcikandeg=0");
    // A sheet row adds to dbstok but overwrites dbalis, so the last sheet's 3.125 remains, as
    // 3.13. A summary row writes the period table, the last price and then the depot; a transfer
    // writes the depot first and sets no price, although somePrice has one.
    EXPECT_EQ(
        texts(depotProgram(oilKind(), 8, sheets, sums, transfers, somePrice), firstMissing),
        QStringList(
            {"UPDATE yag set dbstok=dbstok+10.00,dbalis=2.50 where ysira=8",
             "INSERT INTO yagdepo (ybag, dbag, dnbasi) values (8,1,10.00)",
             "UPDATE yag set dbstok=dbstok+5.00,dbalis=3.13 where ysira=8",
             "UPDATE yagdepo set dnbasi=dnbasi+5.00 where ybag=8 and dbag=1",
             "UPDATE yagdonem set g3=g3+7.00,topgiren=topgiren+7.00,topgirendeg=topgirendeg+23.33 where ybag=8",
             "UPDATE yagdonem set songrfyt=1.50,songrtrh=convert(datetime,'1/31/2026',101) where ybag=8",
             "UPDATE yagdepo set giris=giris+7.00 where ybag=8 and dbag=2",
             "UPDATE yagdonem set c4=c4+3.00,topcikan=topcikan+3.00,topcikandeg=topcikandeg+13.34 where ybag=8",
             "UPDATE yagdonem set sonckfyt=2.25,soncktrh=convert(datetime,'1/31/2026',101) where ybag=8",
             "UPDATE yagdepo set ckis=ckis+3.00 where ybag=8 and dbag=2",
             "UPDATE yagdepo set giris=giris+4.00 where ybag=8 and dbag=1",
             "UPDATE yagdonem set g4=g4+4.00,topgiren=topgiren+4.00,topgirendeg=topgirendeg+40.00 where ybag=8",
             "INSERT INTO yagdepo (ybag, dbag, ckis) values (8,5,2.00)",
             "UPDATE yagdonem set c4=c4+2.00,topcikan=topcikan+2.00,topcikandeg=topcikandeg+20.00 where ybag=8"}));

    EXPECT_EQ(goodsKind().resets.first(), "UPDATE emtia set dbstok=0,dbdegeri=0,dbalis=0");
    EXPECT_EQ(goodsKind().resets[1], "UPDATE emtiadepo set dnbasi=0,giris=0,ckis=0,miktar=0");
    EXPECT_EQ(goodsKind().resets[2], "UPDATE emtiadonem set g1=0,c1=0");
    EXPECT_EQ(goodsKind().resets.last(), "UPDATE emtiadonem set topgiren=0,topcikan=0,topgrdeg=0,topckdeg=0");
    // With all depot tests answered yes, no insert appears, and without a last price no statement
    // sets one. Unlike oil, goods also add the sheet's last amount, 100.00, to dbdegeri.
    EXPECT_EQ(
        texts(depotProgram(goodsKind(), 9, {sheets[0]}, {sums[0]}, {transfers[1]}, noPrice),
              [](const DepotStep&) { return true; }),
        QStringList({"UPDATE emtia set dbstok=dbstok+10.00,dbdegeri=dbdegeri+100.00,dbalis=2.50 where esira=9",
                     "UPDATE emtiadepo set dnbasi=dnbasi+10.00 where ebag=9 and dbag=1",
                     "UPDATE emtiadonem set g3=g3+7.00,topgiren=topgiren+7.00,topgrdeg=topgrdeg+23.33 where ebag=9",
                     "UPDATE emtiadepo set giris=giris+7.00 where ebag=9 and dbag=2",
                     "UPDATE emtiadepo set ckis=ckis+2.00 where ebag=9 and dbag=5",
                     "UPDATE emtiadonem set c4=c4+2.00,topcikan=topcikan+2.00,topckdeg=topckdeg+20.00 where ebag=9"}));

    // Folded depot rows: one insert for the table, each row with the columns the item adds to
    // and the others left to their defaults.
    const Folded f = fold(depotProgram(oilKind(), 8, sheets, sums, transfers, noPrice).steps);
    // Depot 1 gets 10.00 + 5.00 = 15.00 from the two sheets and 4.00 from the transfer. Rows of
    // one VALUES list need equally many values, so DEFAULT fills the gaps. No depot test is asked
    // on this path.
    EXPECT_EQ(renderSetInserts(f.depots),
              QStringList({"INSERT INTO yagdepo (ybag, dbag, dnbasi, giris, ckis) VALUES (8,1,15.00,4.00,DEFAULT),"
                           "(8,2,DEFAULT,7.00,3.00),(8,5,DEFAULT,DEFAULT,2.00)"}));
    EXPECT_EQ(renderSetInserts(f.depots, 2).size(), 2);
}

// A group's rows of one table as one update from a table value constructor: each row's columns
// as its folded statement gives them, the rest left alone (added 0, or kept where set).
TEST(RecalcStatements, SetStatementsInBothDialects) {
    const std::vector<Statement> rows{
        update("yagdonem",
               {add("g3", d("7")), setNumber("songrfyt", d("1.5")), setDate("songrtrh", QDate(2026, 1, 31))},
               {{"ybag", 8}}),
        update("yagdonem", {add("c4", d("-2")), add("songrfyt", d("0.25"))}, {{"ybag", 9}}),
        update("tank", {add("tankg", d("6"))}, {{"tsbag", 7}, {"tsira", 3}}),
    };
    // songrfyt is set in one row and added to in the other, so it needs two value columns: s1 for
    // what is set, c1 for what is added. Row 8 has s1 = 1.50, which COALESCE takes; row 9 has s1
    // NULL and falls through to the stored price + 0.25. A column a row lacks gets 0.00 where it
    // is added and NULL where it is set, so its stored value stays.
    EXPECT_EQ(renderSetUpdates(rows, Dialect(Dialect::Kind::MSSql)),
              QStringList({"UPDATE yagdonem SET g3=yagdonem.g3+v.c0,songrfyt=COALESCE(v.s1,yagdonem.songrfyt+v.c1),"
                           "songrtrh=COALESCE(v.c2,yagdonem.songrtrh),c4=yagdonem.c4+v.c3 FROM yagdonem JOIN "
                           "(VALUES (8,7.00,0.00,1.50,convert(datetime,'1/31/2026',101),0.00),"
                           "(9,0.00,0.25,NULL,NULL,-2.00)) AS v(k0,c0,c1,s1,c2,c3) ON yagdonem.ybag=v.k0",
                           "UPDATE tank SET tankg=tank.tankg+v.c0 FROM tank JOIN (VALUES (7,3,6.00)) AS v(k0,k1,c0) "
                           "ON tank.tsbag=v.k0 AND tank.tsira=v.k1"}));
    EXPECT_EQ(renderSetUpdates({rows[2]}, Dialect(Dialect::Kind::Postgres)),
              QStringList({"UPDATE tank SET tankg=tank.tankg+v.c0 FROM (VALUES (CAST(7 AS bigint),CAST(3 AS bigint),"
                           "CAST(6.00 AS numeric))) AS v(k0,k1,c0) WHERE tank.tsbag=v.k0 AND tank.tsira=v.k1"}));

    // At most the given rows per constructor; the first row of each carries the types.
    std::vector<Statement> many;
    for (int i = 1; i <= 2001; ++i)
        many.push_back(update("cari", {add("dbborc", d("1"))}, {{"csira", i}}));
    const QStringList parts = renderSetUpdates(many, Dialect(Dialect::Kind::Postgres));
    ASSERT_EQ(parts.size(), 3);
    // A thousand rows have 999 separators between them.
    EXPECT_EQ(parts[0].count("),("), 999);
    EXPECT_TRUE(parts[2].contains("(VALUES (CAST(2001 AS bigint),CAST(1.00 AS numeric))) AS v"))
        << parts[2].toStdString();
    // Each part is a statement of its own, so row 1001 needs the casts again; types given in the
    // first part do not carry over.
    EXPECT_TRUE(parts[1].contains("(VALUES (CAST(1001 AS bigint),")) << parts[1].toStdString();
}

TEST(RecalcStatements, AccountPhaseTexts) {
    EXPECT_EQ(accountResets().first(), "UPDATE caridonem set btut1=0,atut1=0");
    EXPECT_EQ(accountResets()[11], "UPDATE caridonem set btut12=0,atut12=0");
    EXPECT_EQ(accountResets()[12], "UPDATE carihesap set dekborc=0,dekalacak=0,senborc=0,senalacak=0,nakborc=0,"
                                   "nakalacak=0,fatborc=0,fatalacak=0,cekborc=0,cekalacak=0,tborc=0,talacak=0");
    EXPECT_EQ(accountResets()[13], "UPDATE cari set dbborc=0,dbalacak=0,dbbkur=0,dbakur=0");
    const ItemProgram p = accountProgram(4, {{true, d("100"), d("10")}, {false, d("40"), d("4")}},
                                         {{3, true, "T", false, d("100")},
                                          {4, false, "V", true, d("-5.5")},
                                          {12, false, "T", false, d("2")},
                                          {1, true, "X", true, d("1")},
                                          {6, true, "N", false, d("123456789012")}});
    // The T rows add their amount on both sides, beginning with their own: fatborc, tborc,
    // talacak, fatalacak for the first and the mirrored order for month 12. The V row adds on its
    // own side only, and the X row reaches just the month and tborc. The last amount has twelve
    // integer digits, which the picture refuses, so four unsent statements stand in its place; the
    // ones before them are still sent.
    EXPECT_EQ(texts(p), QStringList({"UPDATE cari set dbborc=dbborc+100.00,dbbkur=dbbkur+10.00 where csira=4",
                                     "UPDATE cari set dbalacak=dbalacak+40.00,dbakur=dbakur+4.00 where csira=4",
                                     "UPDATE caridonem set btut3=btut3+100.00 where crbag=4",
                                     "UPDATE carihesap set fatborc=fatborc+100.00 where crbag=4",
                                     "UPDATE carihesap set tborc=tborc+100.00 where crbag=4",
                                     "UPDATE carihesap set talacak=talacak+100.00 where crbag=4",
                                     "UPDATE carihesap set fatalacak=fatalacak+100.00 where crbag=4",
                                     "UPDATE caridonem set atut4=atut4+-5.50 where crbag=4",
                                     "UPDATE carihesap set fatalacak=fatalacak+-5.50 where crbag=4",
                                     "UPDATE carihesap set talacak=talacak+-5.50 where crbag=4",
                                     "UPDATE caridonem set atut12=atut12+2.00 where crbag=4",
                                     "UPDATE carihesap set fatalacak=fatalacak+2.00 where crbag=4",
                                     "UPDATE carihesap set talacak=talacak+2.00 where crbag=4",
                                     "UPDATE carihesap set tborc=tborc+2.00 where crbag=4",
                                     "UPDATE carihesap set fatborc=fatborc+2.00 where crbag=4",
                                     "UPDATE caridonem set btut1=btut1+1.00 where crbag=4",
                                     "UPDATE carihesap set tborc=tborc+1.00 where crbag=4",
                                     "<not sent>",
                                     "<not sent>",
                                     "<not sent>",
                                     "<not sent>"}));
}
