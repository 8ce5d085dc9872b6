// The recalculation run on the station: the edge-case fixture against the set-based reference,
// both ways of sending, a second run, and the failure paths with the online flag.
#include "jobs/jobtable.h"
#include "jobs/recalc/accounts.h"
#include "jobs/recalc/depotstock.h"
#include "jobs/recalc/dguncellestir.h"
#include "jobs/recalc/fuel.h"
#include "jobs/recalc/turn.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/locales.h"
#include "tests/support/program.h"
#include "vcxler/connection.h"

#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <QFile>
#include <gtest/gtest.h>

// GoogleTest finds this by argument-dependent lookup, so it must stand in the global namespace,
// where QString lives, and not in the unnamed one below. Failed comparisons then print readable
// text.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {
// Throws instead of using ASSERT, which needs a function returning void. An unreadable script thus
// fails the test at once and is not run as empty SQL.
QString sourceFile(const QString& relative) {
    QFile f(QStringLiteral(RURADIZ_SOURCE_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + relative.toStdString());
    return QString::fromUtf8(f.readAll());
}

// An empty company database, made anew, with the fixture loaded.
void freshCompany(const QString& name, bool fixture = true) {
    Station& s = Station::shared();
    // Sent through master, since a session cannot drop the database it is connected to. FORCE ends
    // sessions still open on the old copy. A double quote inside the quoted identifier is doubled:
    // Dİ"K_2026 becomes "Dİ""K_2026".
    s.psql("master", "DROP DATABASE IF EXISTS \"" + QString(name).replace("\"", "\"\"") + "\" WITH (FORCE)");
    s.addCompany(name);
    if (fixture) s.psql(name, sourceFile("tests/jobs/recalc_fixture.sql"));
}

// The whole result of one query script as text, so two databases hold the same balances exactly
// when the strings are equal.
QString balances(const QString& database) {
    return Station::shared().psql(database, sourceFile("bench/recalc_balances.sql"));
}

QString value(const QString& database, const QString& sql) {
    return Station::shared().psql(database, sql);
}

// Picks the progress lines by a case-sensitive match on the capital G. Failure lines spell
// güncellenemedi with a small g and are left out, so tests look for those in the full list.
QStringList turnLines(const Assistant& a) {
    QStringList out;
    for (const QString& l : a.context.lines())
        if (l.contains(QStringLiteral("Güncelle"))) out << l;
    return out;
}

// Compares what the program stores with REF_2026, which is filled from the same fixture by a
// set-based script. The options and counters are shared by the whole process, so tests reset the
// former and compare differences of the latter.
class Recalc : public ::testing::Test {
protected:
    // Runs once for the suite. Tests read REF_2026 as the expected result, so one that changed its
    // balances would spoil the later comparisons.
    static void SetUpTestSuite() {
        freshCompany("REF_2026");
        Station::shared().psql("REF_2026", sourceFile("bench/recalc_reference.sql"));
    }

    void SetUp() override {
        recalcOptions() = RecalcOptions{};
        // EDGE carries a trailing blank, yet its database and lines must read EDGE_2026. OLD has
        // another year and NOPE is not selected, so with the clock in 2026 the turn visits EDGE
        // alone.
        companies("(1, 'EDGE ', 2026, true), (2, 'OLD', 2025, true), (3, 'NOPE', 2026, false)", "EDGE_2026");
    }
    // Puts the defaults back for tests of other suites that run in the same process.
    void TearDown() override { recalcOptions() = RecalcOptions{}; }

    // Replaces the company list and sets the settings row with its flag true. Both arguments go
    // into the SQL as they are, so a caller must already have doubled single quotes in names.
    static void companies(const QString& rows, const QString& online) {
        Station::shared().psql("tervansys",
                               "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES " +
                                   rows + "; UPDATE asistan SET firma = '" + online + "', online = true;");
    }
    // Concatenation turns the boolean into true or false in full, so the expected strings read
    // like EDGE_2026|true.
    static QString onlineFlag() { return value("tervansys", "SELECT firma || '|' || online FROM asistan"); }
};
} // namespace

TEST_F(Recalc, FixtureGivesTheReferenceBalancesInEveryWayOfSendingAndAgainOnASecondRun) {
    const QString reference = balances("REF_2026");
    // The first two ways stress different limits: small groups with room for many rows, then large
    // groups whose constructors are cut after two rows. The third sends without folding and must
    // agree with both.
    const struct {
        const char* name;
        bool fold;
        int groupItems, rowsPerConstructor;
    } ways[] = {{"folded, groups ending inside every phase", true, 2, 1000},
                {"folded, constructors of two rows", true, 100, 2},
                {"statement by statement", false, 2, 1000}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const bool fold = way.fold;
        recalcOptions().fold = fold;
        recalcOptions().groupItems = way.groupItems;
        recalcOptions().rowsPerConstructor = way.rowsPerConstructor;
        // Made anew for each way; otherwise balances stored by the way before could hide that this
        // one stored nothing.
        freshCompany("EDGE_2026");
        // The fixed clock supplies the stamp in the expected lines and the year by which companies
        // are chosen.
        TestAssistant t(Station::shared(), QDateTime(QDate(2026, 3, 7), QTime(2, 0, 5)));
        Assistant& a = *t.a;

        ASSERT_TRUE(dguncellestir(a.context, a.tables).ran());
        EXPECT_EQ(balances("EDGE_2026"), reference);
        EXPECT_EQ(turnLines(a), QStringList({"[07/03/2026] [02:00:05] EDGE_2026 Stoklar Güncelleniyor...",
                                             "[07/03/2026] [02:00:05] EDGE_2026 Stoklar Güncellendi...",
                                             "[07/03/2026] [02:00:05] EDGE_2026 Cariler Güncelleniyor...",
                                             "[07/03/2026] [02:00:05] EDGE_2026 Cariler Güncellendi..."}))
            << "OLD_2025 and NOPE_2026 are not visited";
        // Rows with missing fields are skipped with a line and do not end the turn. Just the
        // presence of these lines is checked, since their place depends on the phase that meets
        // them.
        EXPECT_TRUE(
            a.context.lines().contains("[07/03/2026] [02:00:05] EDGE_2026 astkguncel 1: eksik alanlı satır atlandı"));
        EXPECT_TRUE(a.context.lines().contains("[07/03/2026] [02:00:05] EDGE_2026 sevk 1: eksik alanlı satır atlandı"));
        EXPECT_TRUE(
            a.context.lines().contains("[07/03/2026] [02:00:05] EDGE_2026 stkghareket 4: eksik alanlı satır atlandı"));
        // A value too large for its column is caught before sending, so that one statement is held
        // back and the turn still counts as run.
        EXPECT_TRUE(
            a.context.lines().contains("[07/03/2026] [02:00:05] EDGE_2026 emtia (emtia 4): değer 99999999999.99 "
                                       "biçimine sığmıyor, deyim gönderilmedi"));
        // Skipped rows and held statements are reported in lines alone; a box would interrupt an
        // unattended run.
        EXPECT_TRUE(t.prompter.shown.empty());
        EXPECT_EQ(onlineFlag(), "EDGE_2026|true");

        // The cases worked out by hand.
        EXPECT_EQ(
            value("EDGE_2026", "SELECT string_agg(tankno::text, ',' ORDER BY tankno) FROM ahareket WHERE aybag = 1"),
            "3,3,3,3,3,4")
            << "tanks 7 and 9 moved to the first tank; a movement without a tank stays without";
        EXPECT_EQ(value("EDGE_2026", "SELECT tankdb || '|' || tankg || '|' || tankc FROM tank WHERE tsira = 3"),
                  "500.00|170.00|5.00");
        EXPECT_EQ(value("EDGE_2026", "SELECT tankdb || '|' || tankg || '|' || tankc FROM tank WHERE tsira = 8"),
                  "0.00|0.00|0.00");
        EXPECT_EQ(value("EDGE_2026", "SELECT dbstokdeg FROM ayakit ORDER BY asira"),
                  "5100.25\n700.00\n0.00\n125.00\n0.00");
        // In the first row both price pairs keep their 2025 dates. In the second the outgoing pair
        // becomes 8.8900 of 2026-05-01 while the incoming pair stays 5.5500 of 2025-05-05.
        EXPECT_EQ(value("EDGE_2026", "SELECT songrfyt || '|' || songrtrh || '|' || sonckfyt || '|' || soncktrh "
                                     "FROM ayakitdonem WHERE abag IN (5, 6) ORDER BY abag"),
                  "3.3300|2025-03-03 10:00:00|4.4400|2025-04-04 00:00:00\n"
                  "5.5500|2025-05-05 00:00:00|8.8900|2026-05-01 00:00:00")
            << "no movement keeps the last prices; only outgoing keeps the incoming one";
        EXPECT_EQ(value("EDGE_2026", "SELECT dnbasi || '|' || giris || '|' || ckis || '|' || miktar FROM yagdepo "
                                     "WHERE ybag = 1 ORDER BY dbag"),
                  "15.00|4.00|0.00|0.00\n0.00|7.00|3.00|0.00\n0.00|0.00|2.00|0.00");
        EXPECT_EQ(value("EDGE_2026", "SELECT dbstok || '|' || dbalis FROM yag WHERE ysira = 1"), "15.00|3.1300");
        // For emtia 4 the zeros of the reset remain, because the statement with its new value was
        // never sent.
        EXPECT_EQ(value("EDGE_2026", "SELECT dbstok || '|' || dbdegeri || '|' || dbalis FROM emtia ORDER BY esira"),
                  "15.00|160.00|2.3500\n0.00|0.00|0.0000\n0.00|0.00|0.0000\n0.00|0.00|0.0000");
        // The count belongs to the check: the sums 14.00 and 6.00 could also come from movements
        // spread over several depot rows, but one row must hold them.
        EXPECT_EQ(value("EDGE_2026",
                        "SELECT count(*) || '|' || sum(giris) || '|' || sum(ckis) FROM emtiadepo WHERE ebag = 2"),
                  "1|14.00|6.00");
        EXPECT_EQ(value("EDGE_2026",
                        "SELECT crbag || ':' || fatborc || '|' || fatalacak || '|' || tborc || '|' || talacak "
                        "|| '|' || dovizborc FROM carihesap WHERE crbag <= 3 ORDER BY crbag"),
                  "1:100.00|0.00|100.00|0.00|7.00\n2:100.00|100.00|100.00|100.00|7.00\n"
                  "3:0.00|100.50|80.50|100.50|7.00");
        EXPECT_EQ(value("EDGE_2026", "SELECT dbborc || '|' || dbbkur || '|' || dbalacak || '|' || dbakur FROM cari "
                                     "WHERE csira = 5"),
                  "120.50|12.00|41.00|4.50");
        EXPECT_EQ(value("EDGE_2026", "SELECT count(*) FROM caridonem WHERE crbag = 7"), "0");

        // Taken between the two runs. The turn adds depot rows, and a second run that added them
        // again would raise these counts.
        const QString depotRows =
            value("EDGE_2026", "SELECT (SELECT count(*) FROM yagdepo) || '|' || (SELECT count(*) FROM emtiadepo)");
        ASSERT_TRUE(dguncellestir(a.context, a.tables).ran());
        EXPECT_EQ(balances("EDGE_2026"), reference) << "a second run stores the same balances";
        EXPECT_EQ(
            value("EDGE_2026", "SELECT (SELECT count(*) FROM yagdepo) || '|' || (SELECT count(*) FROM emtiadepo)"),
            depotRows);
    }
}

// The sources read ahead on a second connection say what the turn's own reads say, in the same
// order and on the turn's thread: the same lines, boxes, outcome and balances, also when one of
// them fails.
TEST_F(Recalc, ReadsAheadSayWhatTheTurnsOwnReadsSay) {
    // An empty damage is the healthy case. The others break one source each, so that a read fails
    // at different points of the turn.
    const struct {
        const char* name;
        const char* damage;
    } cases[] = {{"the fixture", ""},
                 {"a goods summary view without a column", "ALTER VIEW stkguncel RENAME COLUMN tmiktar TO tmik"},
                 {"the account movements gone", "DROP VIEW stkghareket"},
                 {"an oil last-price function gone", "DROP FUNCTION ystksoncikanlar(integer)"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // What a user could notice of a run, gathered so that two runs can be compared part by
        // part.
        struct Said {
            QStringList lines, boxes;
            bool ok = false;
            QString balances;
        };
        // Builds the database, the damage and the assistant from nothing for each run, so the
        // place of reading is the one difference between them.
        const auto run = [&](bool ahead) {
            recalcOptions().readAhead = ahead;
            freshCompany("EDGE_2026");
            if (*k.damage) Station::shared().psql("EDGE_2026", k.damage);
            // Both runs get the same clock; otherwise the stamps alone would make the lines
            // differ.
            TestAssistant t(Station::shared(), QDateTime(QDate(2026, 3, 7), QTime(2, 0, 5)));
            Said said;
            said.ok = dguncellestir(t.a->context, t.a->tables).ran();
            said.lines = t.a->context.lines();
            for (const auto& box : t.prompter.shown)
                said.boxes << box.title + ": " + box.text;
            said.balances = balances("EDGE_2026");
            return said;
        };
        const Said own = run(false), ahead = run(true);
        EXPECT_EQ(ahead.lines, own.lines);
        EXPECT_EQ(ahead.boxes, own.boxes);
        EXPECT_EQ(ahead.ok, own.ok);
        EXPECT_EQ(ahead.balances, own.balances);
        // Two runs that both ignored the damage would also agree with each other, so the outcome
        // is checked against the case itself.
        EXPECT_EQ(own.ok, !*k.damage) << "each damage must end the turn, or it shows nothing";
    }
}

// The flag is touched only for the company the settings row names while it holds true; without a
// selected company nothing is visited at all.
TEST_F(Recalc, OnlineFlagLeftAloneUnlessTheTurnClearedIt) {
    freshCompany("EDGE_2026");
    Station& s = Station::shared();
    // The final value cannot tell a flag left alone from one cleared and set back. The trigger
    // writes down every update of the row, so the order of changes can be read afterwards. The IF
    // NOT EXISTS and OR REPLACE forms accept leftovers of an aborted run.
    s.psql("tervansys",
           "CREATE TABLE IF NOT EXISTS flaglog (n serial, online boolean);"
           "CREATE OR REPLACE FUNCTION logflag() RETURNS trigger LANGUAGE plpgsql AS "
           "$$ BEGIN INSERT INTO flaglog (online) VALUES (NEW.online); RETURN NEW; END $$;"
           "CREATE OR REPLACE TRIGGER logflag AFTER UPDATE ON asistan FOR EACH ROW EXECUTE FUNCTION logflag();");
    // The settings are the SET list put into the UPDATE; changes is the expected log in order,
    // empty when the flag must not be touched.
    struct Case {
        const char* name;
        QString rows, settings, flagAfter, changes;
        int turnLines;
    };
    // The first case names the company with a trailing blank and must still match. In the last,
    // one row is of this year but not selected and the other is selected but of 2025, so no
    // company qualifies.
    const std::vector<Case> cases{
        {"named and true", "(1, 'EDGE', 2026, true)", "firma = 'EDGE_2026 ', online = true", "EDGE_2026|true",
         "false,true", 4},
        {"names another company", "(1, 'EDGE', 2026, true)", "firma = 'REF_2026', online = true", "REF_2026|true", "",
         4},
        {"online false", "(1, 'EDGE', 2026, true)", "firma = 'EDGE_2026', online = false", "EDGE_2026|false", "", 4},
        {"no company selected", "(1, 'EDGE', 2026, false), (2, 'EDGE', 2025, true)",
         "firma = 'EDGE_2026', online = true", "EDGE_2026|true", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied last, because the UPDATE before it fires the trigger too and would
        // leave an entry the turn did not make.
        s.psql("tervansys", "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES " +
                                c.rows + "; UPDATE asistan SET " + c.settings + "; DELETE FROM flaglog;");
        TestAssistant t(s);
        ASSERT_TRUE(dguncellestir(t.a->context, t.a->tables).ran());
        EXPECT_EQ(turnLines(*t.a).size(), c.turnLines);
        EXPECT_TRUE(t.prompter.shown.empty());
        EXPECT_EQ(value("tervansys", "SELECT rtrim(firma) || '|' || online FROM asistan"), c.flagAfter);
        // string_agg over no rows gives NULL; coalesce turns that into the empty text the
        // untouched cases expect.
        EXPECT_EQ(value("tervansys", "SELECT coalesce(string_agg(online::text, ',' ORDER BY n), '') FROM flaglog"),
                  c.changes);
    }
    // The trigger goes before its table: left in place, it would make later updates of asistan
    // fail on the missing flaglog.
    s.psql("tervansys", "DROP TRIGGER logflag ON asistan; DROP TABLE flaglog");
}

// A company without any item or account: the resets only, and all four lines.
TEST_F(Recalc, EmptyCompanyGetsOnlyTheResets) {
    // Adds up the resets from the program's own lists, so a new reset is counted here by itself,
    // while the folded count of twelve below changes with the number of tables.
    const long long resets =
        fuelResets().size() + oilKind().resets.size() + goodsKind().resets.size() + accountResets().size();
    for (const bool fold : {true, false}) {
        SCOPED_TRACE(fold ? "folded" : "statement by statement");
        recalcOptions().fold = fold;
        freshCompany("EDGE_2026", false);
        TestAssistant t(Station::shared());
        // The counters run on through the whole process, so just the difference belongs to this
        // turn.
        const long long before = recalcCounts().statements;
        ASSERT_TRUE(dguncellestir(t.a->context, t.a->tables).ran());
        EXPECT_EQ(turnLines(*t.a).size(), 4);
        // Folded, the resets of one table travel as one statement: twelve tables.
        EXPECT_EQ(recalcCounts().statements - before, fold ? 12 : resets);
    }
}

// A change the server refuses loses only itself: a group that fails is sent again statement by
// statement, and its neighbours keep their balances.
TEST_F(Recalc, RefusedChangeLosesOnlyItselfInAFoldedGroup) {
    // Refuses an item whose incoming total passes 10, while one with 2.00, like ebag 2 below,
    // still gets through.
    const QString constraint = "ALTER TABLE emtiadonem ADD CONSTRAINT small CHECK (topgiren <= 10)";
    // The unfolded run gives the expected result here. REF_2026 cannot, because it holds the
    // change that the constraint refuses.
    recalcOptions().fold = false;
    freshCompany("EDGE_2026");
    Station::shared().psql("EDGE_2026", constraint);
    {
        // The inner block ends this assistant before the database is dropped and made anew for the
        // folded run.
        TestAssistant t(Station::shared());
        ASSERT_TRUE(dguncellestir(t.a->context, t.a->tables).ran());
    }
    const QString literal = balances("EDGE_2026");
    // Shows that a neighbour of the refused item was stored, so the comparison below is not
    // between two sets of bare resets.
    EXPECT_EQ(value("EDGE_2026", "SELECT g3 || '|' || g12 || '|' || topgiren FROM emtiadonem WHERE ebag = 2"),
              "0.00|2.00|2.00");

    recalcOptions().fold = true;
    // Large enough to put the refused change into one group with its neighbours; with tiny groups
    // they might never share a statement.
    recalcOptions().groupItems = 100;
    freshCompany("EDGE_2026");
    Station::shared().psql("EDGE_2026", constraint);
    const long long fallbacks = recalcCounts().fallbacks;
    {
        TestAssistant t(Station::shared());
        ASSERT_TRUE(dguncellestir(t.a->context, t.a->tables).ran());
    }
    // Exactly one more: the group with the refused change was sent again, and the other groups
    // went through at the first try.
    EXPECT_EQ(recalcCounts().fallbacks, fallbacks + 1);
    EXPECT_EQ(balances("EDGE_2026"), literal);
}

// The fuels' tank corrections refused as one statement are sent fuel by fuel: the movements are
// still moved, and the balances are the reference's.
TEST_F(Recalc, RefusedTankCorrectionsAreSentFuelByFuel) {
    freshCompany("EDGE_2026");
    // A statement-level trigger fires once per UPDATE and looks at the text of the running query.
    // The joint correction carries a VALUES list and is refused; the corrections of single fuels
    // have none and pass. The NULL it returns is ignored for triggers of this level.
    Station::shared().psql(
        "EDGE_2026",
        "CREATE FUNCTION refuse_set() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF current_query() LIKE '%VALUES%' THEN RAISE EXCEPTION 'no set statements'; END IF; "
        "RETURN NULL; END $$;"
        "CREATE TRIGGER refuse_set BEFORE UPDATE ON ahareket FOR EACH STATEMENT EXECUTE FUNCTION refuse_set()");
    const long long fallbacks = recalcCounts().fallbacks;
    TestAssistant t(Station::shared());
    ASSERT_TRUE(dguncellestir(t.a->context, t.a->tables).ran());
    EXPECT_EQ(recalcCounts().fallbacks, fallbacks + 1);
    // The same tanks as in the reference test, so the fallback moved the movements and did not
    // just go on without them.
    EXPECT_EQ(value("EDGE_2026", "SELECT string_agg(tankno::text, ',' ORDER BY tankno) FROM ahareket WHERE aybag = 1"),
              "3,3,3,3,3,4");
    EXPECT_EQ(balances("EDGE_2026"), balances("REF_2026"));
}

// A company that cannot be reached gives its line; the next company still gets its balances,
// and the run ends as failed.
TEST_F(Recalc, AdapterConnectionRefusedGivesItsLineAndTheNextCompanyIsStillDone) {
    freshCompany("EDGE_2026");
    // No database is made for GHOST_2026, so connecting to it fails. It stands first in the list
    // to show that the turn goes on after a failure.
    companies("(1, 'GHOST', 2026, true), (2, 'EDGE', 2026, true)", "GHOST_2026");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    EXPECT_EQ(runJob(a, *findJob("dguncellestir")), JobOutcome::Failed);
    // Stops the test before index 1 is read from a list that may be too short.
    ASSERT_GE(a.context.lines().size(), 2);
    EXPECT_TRUE(a.context.lines()[1].startsWith("[07/03/2026] [07:30:00] GHOST_2026 güncellenemedi: "))
        << a.context.lines()[1].toStdString();
    // GHOST has its opening line alone: it never reached the end of a phase, and its failure line
    // is filtered out by the small g.
    EXPECT_EQ(turnLines(a), QStringList({"[07/03/2026] [07:30:00] GHOST_2026 Stoklar Güncelleniyor...",
                                         "[07/03/2026] [07:30:00] EDGE_2026 Stoklar Güncelleniyor...",
                                         "[07/03/2026] [07:30:00] EDGE_2026 Stoklar Güncellendi...",
                                         "[07/03/2026] [07:30:00] EDGE_2026 Cariler Güncelleniyor...",
                                         "[07/03/2026] [07:30:00] EDGE_2026 Cariler Güncellendi..."}));
    EXPECT_EQ(onlineFlag(), "GHOST_2026|true");
    EXPECT_EQ(balances("EDGE_2026"), balances("REF_2026"));
}

// Quotes are plain characters of a connection text's value: no braces, which a driver would keep
// as part of the database name.
TEST_F(Recalc, CompanyNamesWithQuotesAreRecalculated) {
    // One name holds a single quote, special in SQL text, and the other a double quote, special in
    // SQL identifiers.
    const QStringList names{"ALİ'NİN PETROL", "Dİ\"K"};
    QStringList rows;
    for (const QString& n : names) {
        freshCompany(n + "_2026");
        // The quote is doubled for the SQL literal, so the table holds the plain name. The list's
        // size before the append numbers the rows 1 and 2.
        rows << "(" + QString::number(rows.size() + 1) + ", '" + QString(n).replace("'", "''") + "', 2026, true)";
    }
    // The settings row names no company of the list, so the online flag plays no part here.
    companies(rows.join(", "), "none");
    TestAssistant t(Station::shared());
    EXPECT_EQ(runJob(*t.a, *findJob("dguncellestir")), JobOutcome::Ran)
        << t.a->context.lines().join('\n').toStdString();
    for (const QString& n : names) {
        EXPECT_TRUE(t.a->context.lines().contains("[07/03/2026] [07:30:00] " + n + "_2026 Cariler Güncellendi..."));
        EXPECT_EQ(balances(n + "_2026"), balances("REF_2026")) << n.toStdString();
    }
}

TEST_F(Recalc, StatementConnectionRefusedSkipsTheStockPhasesAndTheNextCompanyIsVisited) {
    Station& s = Station::shared();
    freshCompany("EDGE_2026", false);
    // Roles belong to the whole server and outlive the dropped databases, and CREATE ROLE has no
    // IF NOT EXISTS, so the block looks first. With the limit of 1, a second connection is refused
    // while the first is open.
    s.psql("master", "DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'single') THEN "
                     "CREATE ROLE single LOGIN PASSWORD 'single' CONNECTION LIMIT 1; END IF; END $$");
    companies("(1, 'EDGE', 2026, true), (2, 'REF', 2026, true)", "EDGE_2026");
    TestAssistant t(s);
    Assistant& a = *t.a;
    a.context.creds.us = "single"; // one connection at a time: the statement connection is refused
    a.context.creds.pas = "single";
    EXPECT_EQ(runJob(a, *findJob("dguncellestir")), JobOutcome::Failed);
    // Four lines for each of the two companies; the loop below reads them from index 0 and from
    // index 4.
    ASSERT_EQ(a.context.lines().size(), 8) << a.context.lines().join('\n').toStdString();
    for (const QString db : {"EDGE_2026", "REF_2026"}) {
        const int at = db == "EDGE_2026" ? 0 : 4;
        // The stock phases still give their opening and closing line without the statement
        // connection; the account phase opens and then ends in the failure line.
        EXPECT_EQ(a.context.lines().mid(at, 3),
                  QStringList({"[07/03/2026] [07:30:00] " + db + " Stoklar Güncelleniyor...",
                               "[07/03/2026] [07:30:00] " + db + " Stoklar Güncellendi...",
                               "[07/03/2026] [07:30:00] " + db + " Cariler Güncelleniyor..."}));
        EXPECT_TRUE(a.context.lines()[at + 3].startsWith("[07/03/2026] [07:30:00] " + db + " güncellenemedi: "))
            << a.context.lines()[at + 3].toStdString();
    }
    // One notice for each company: the first refusal does not keep the second company from being
    // tried.
    ASSERT_EQ(t.prompter.shown.size(), 2u);
    EXPECT_TRUE(t.prompter.shown[0].isNotice);
    EXPECT_EQ(t.prompter.shown[0].text, "Bağlantı kurulamadı..!");
    EXPECT_EQ(t.prompter.shown[0].seconds, 0.8);
    EXPECT_EQ(onlineFlag(), "EDGE_2026|true");
}

TEST_F(Recalc, UnreadableWorkingSetIsShownAndEndsTheCompanyAtItsPhase) {
    freshCompany("EDGE_2026");
    // Renaming the table makes the oil phase's read fail, while the fuel phase before it has all
    // it needs.
    Station::shared().psql("EDGE_2026", "ALTER TABLE yag RENAME TO yag_gone");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    EXPECT_EQ(runJob(a, *findJob("dguncellestir")), JobOutcome::Failed);
    ASSERT_EQ(t.prompter.shown.size(), 1u);
    EXPECT_EQ(t.prompter.shown[0].title, "Hata Uyarısı");
    EXPECT_EQ(t.prompter.shown[0].icon, Prompter::Icon::Exclamation);
    EXPECT_TRUE(t.prompter.shown[0].text.startsWith("Error No (")) << t.prompter.shown[0].text.toStdString();
    // The closing stock line must be missing: the company ends inside the stock phases and the
    // accounts are not begun.
    EXPECT_EQ(turnLines(a), QStringList({"[07/03/2026] [07:30:00] EDGE_2026 Stoklar Güncelleniyor..."}));
    EXPECT_TRUE(a.context.lines().last().startsWith("[07/03/2026] [07:30:00] EDGE_2026 güncellenemedi: "))
        << a.context.lines().last().toStdString();
    // The fuel phase before it was complete.
    EXPECT_EQ(value("EDGE_2026", "SELECT dbstokdeg FROM ayakit ORDER BY asira"), "5100.25\n700.00\n0.00\n125.00\n0.00");
    EXPECT_EQ(onlineFlag(), "EDGE_2026|true");
}

namespace {
// Stops or starts the station's server as the user that runs it.
void serverCtl(const QStringList& args) {
    const QString dir = Station::shared().dir();
    // pg_ctl refuses to run as root, so it is started as the owner of the data folder; runuser in
    // turn needs the test to run as root.
    const QString user = QFileInfo(dir + "/pg").owner();
    // With -w the call returns after the server has stopped or accepts connections, or fails after
    // 30 seconds. The 60 seconds allowed for the process below leave room for that.
    QStringList cmd{"-u", user, "--", "/usr/lib/postgresql/15/bin/pg_ctl", "-D", dir + "/pg/data", "-w", "-t", "30"};
    QProcess p;
    p.start("runuser", cmd + args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
} // namespace

// The server stops in the middle of a turn of `--run dguncellestir`: that run ends with an error and
// leaves the flag cleared; once the server is back, the next run sets it back and stores the
// balances in full.
TEST_F(Recalc, ServerStoppedMidTurnIsMendedByTheNextRun) {
    // The runs' clock is fixed, so the company is of their year even when the test crosses New Year.
    QProcessEnvironment fixedDay = QProcessEnvironment::systemEnvironment();
    fixedDay.insert("FAKETIME", "@2026-03-07 02:00:00");
    // The library is loaded into the child processes alone; the test's own clock and timeouts stay
    // real.
    fixedDay.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    const QString year = QStringLiteral("2026");
    const QString db = "EDGE_" + year;
    freshCompany(db);
    Station& s = Station::shared();
    // Each UPDATE of cari now waits 5 seconds before it changes anything, which gives the test a
    // dependable moment to stop the server in the middle of a statement.
    s.psql(
        db,
        "CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(5); RETURN NULL; END $$;"
        "CREATE TRIGGER slow BEFORE UPDATE ON cari FOR EACH STATEMENT EXECUTE FUNCTION slow();");
    companies("(1, 'EDGE', " + year + ", true)", db);

    QProcess run;
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.setProcessEnvironment(fixedDay);
    run.start(QStringLiteral(RURADIZ_EXE), {"--root", s.dir(), "--run", "dguncellestir"});
    QString out;
    // Up to 600 waits of 100 ms, about a minute in all. The output is collected over the rounds
    // because the awaited line may arrive in pieces.
    for (int i = 0; i < 600 && !out.contains(QStringLiteral("Cariler Güncelleniyor")); ++i) {
        run.waitForReadyRead(100);
        out += QString::fromUtf8(run.readAllStandardOutput());
    }
    ASSERT_TRUE(out.contains(QStringLiteral("Cariler Güncelleniyor"))) << out.toStdString();
    QThread::msleep(1000); // inside the slow reset of the account phase
    // An immediate stop ends the sessions without letting them finish, so the running reset is
    // lost and the program cannot reach the settings table any more.
    serverCtl({"-m", "immediate", "stop"});
    ASSERT_TRUE(run.waitForFinished(60000));
    out += QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 3) << out.toStdString();
    // The closing line must not appear, or the stop would have come after the phase and proved
    // nothing.
    EXPECT_FALSE(out.contains(QStringLiteral("Cariler Güncellendi"))) << out.toStdString();
    serverCtl({"-l", s.dir() + "/pg/server.log", "start"});

    EXPECT_EQ(onlineFlag(), db + "|false") << "the stopped server could not take the flag back";
    // Without the trigger the next run does its updates at full speed; the balances are then
    // compared with a reference made without it.
    s.psql(db, "DROP TRIGGER slow ON cari");
    const ProgramRun again = runProgram({"--root", s.dir(), "--run", "dguncellestir"}, 120000, fixedDay);
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    // The recovery reports itself in the output, so the true flag below comes from the record of
    // the first run and not from chance.
    EXPECT_TRUE(again.out.contains(QStringLiteral("çevrimiçi bayrağı geri alındı"))) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(db + QStringLiteral(" Cariler Güncellendi..."))) << again.out.toStdString();
    EXPECT_EQ(onlineFlag(), db + "|true");
    EXPECT_EQ(balances(db), balances("REF_2026"));
}

// Under a Turkish locale the driver would write prices with a decimal comma; the program reads
// every number as the server gave it.
TEST_F(Recalc, TurkishLocaleStoresTheSameBalances) {
    // A locale the system does not have would quietly leave the program in the C locale, and the
    // test would pass without testing anything.
    ASSERT_TRUE(provideLocale("tr_TR.UTF-8"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FAKETIME", "@2026-03-07 02:00:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    // LC_ALL overrides LANG and the single LC_ settings, so nothing inherited from the environment
    // can undo the Turkish locale.
    env.insert("LC_ALL", "tr_TR.UTF-8");
    env.insert("LANG", "tr_TR.UTF-8");
    freshCompany("EDGE_2026");
    const ProgramRun r = runProgram({"--root", Station::shared().dir(), "--run", "dguncellestir"}, 120000, env);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(balances("EDGE_2026"), balances("REF_2026"));
}

// A group whose every statement was held back (a value does not fit) sends nothing and is done:
// the count of open transactions would read 0 there, which is no refusal to send it all again.
TEST_F(Recalc, AGroupWithNothingToSendIsDoneWithoutATrip) {
    freshCompany("EDGE_2026");
    TestAssistant t(Station::shared());
    // The turn takes two separate connections to the same company, one for the adapter and one for
    // its statements.
    const auto adb = Station::shared().connect("EDGE_2026");
    const auto sdb = Station::shared().connect("EDGE_2026");
    Turn turn(t.a->context, "EDGE_2026", *adb, *sdb);
    Statement held{.table = "emtia", .set = {{.column = "dbstok", .number = Decimal(1)}}, .where = {{"esira", 1}}};
    // Marks the statement as held back by hand, as for a value that does not fit, so the group is
    // not empty yet has nothing to send.
    held.unsent = true;
    // A copy, not a reference: the counters go on changing, and the values from before the flush
    // are needed below.
    const RecalcCounts before = recalcCounts();
    ASSERT_TRUE(turn.add(ItemProgram{"emtia 1", {held}}));
    // The flush must report success. Taken for a refusal, the empty group would count as a
    // fallback, which the next check rules out.
    ASSERT_TRUE(turn.flush());
    EXPECT_EQ(recalcCounts().fallbacks, before.fallbacks);
    EXPECT_EQ(recalcCounts().statements, before.statements);
    EXPECT_EQ(recalcCounts().roundTrips, before.roundTrips);
}
