// The credit push on the station: company databases, the real pumpdata, both paths.
#include "config/codepage.h"
#include "jobs/credit/creditlog.h"
#include "jobs/credit/creditstate.h"
#include "jobs/credit/kredibakiye.h"
#include "jobs/credit/pumpfactory.h"
#include "jobs/jobtable.h"
#include "jobs/runner.h"
#include "jobs/systemtables.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

Station& station() {
    return Station::shared();
}

// The station's server is given as "host,port"; the part after the comma is the port.
QString port() {
    return station().credentials().srv.section(',', 1);
}

// Pumpdata rows refer to the automation's own ID; the fixture looks it up by vmid.
const char* pumpSql = R"SQL(
DELETE FROM ad_Transec; DELETE FROM ad_Cari;
DROP TRIGGER IF EXISTS refuse ON ad_Cari;
INSERT INTO ad_Cari (vmid, ckodu, chSatilan, chbakiye, ckreditavan) VALUES
  (7, 'K7', 25.00, 1.00, 1.00), (8, 'K8', 3.00, 2.00, 2.00), (20, 'K20', 0, 3.00, 3.00), (99, 'K99', 4.00, 4.00, 4.00);
INSERT INTO ad_Transec (CariTip, CariID, Tarih, VardiyaNo, Tutar)
SELECT t.tip, c.ID, t.tarih, t.vno, t.tutar FROM ad_Cari c JOIN (VALUES
  ('C', 7, timestamp '2026-03-06 00:00', 3, 30.00),   -- after the last shift (06/03, 2)
  ('C', 7, timestamp '2026-03-07 00:00', 1, 20.00),   -- a later day
  ('C', 7, timestamp '2026-03-06 00:00', 2, 1000.00), -- the last shift itself
  ('C', 7, timestamp '2026-03-05 00:00', 9, 1000.00), -- an earlier day
  ('P', 7, timestamp '2026-03-07 00:00', 5, 999.00),  -- not a current account
  ('C', 99, timestamp '2026-03-07 00:00', 5, 7.00)    -- an account of no company here
) AS t(tip, vmid, tarih, vno, tutar) ON t.vmid = c.vmid;
)SQL";

// ABC: the worked example (account 7), kinds and limits that do not take part, an account the
// automation does not know (10), cheques in and out of position.
QString abcSql(bool component) {
    // The first argument picks the path: true for the component, false for the direct connection.
    // Both address forms, ip with port and srvr, are filled so that either path finds the station.
    // The blanks around otosis, ip, port and the cheque reference must not change the result. The
    // three-argument arg() replaces in one pass, so a percent sign in the password is not taken
    // for a placeholder.
    return QStringLiteral(R"SQL(
DELETE FROM Gparam; DELETE FROM cari; DELETE FROM carihesap; DELETE FROM ceksen; DELETE FROM ceksenhar;
DELETE FROM posveresiye; DELETE FROM vardiya;
INSERT INTO Gparam (otosis, sqlkstlm, ip, port, srvr, dbuser, dbpass, bkygonay, crkrdtvnyzd) VALUES
  ('Petech ', %1, ' 127.0.0.1 ', ' %2 ', '127.0.0.1,%2', 'sa', '%3', true, 10);
INSERT INTO cari (csira, ckodu, cunvan, ccinsi, kreditb, dbborc, dbalacak) VALUES
  (7, 'K7', 'Müşteri Yedi', 2, 800.00, 200.00, 0),
  (8, 'K8', 'Kind one', 1, 500.00, 0, 0),
  (9, 'K9', 'No limit', 3, 0, 0, 0),
  (10, 'K10-UZUN-KOD-1234567', 'Bir unvan ki yirmi beşten uzun', 3, 100.00, 0, 0),
  (11, 'K11', 'Below zero', 2, -5.00, 0, 0);
INSERT INTO carihesap (crbag, tborc, talacak) VALUES (7, 900.00, 600.00), (8, 50, 0), (10, 40.00, 0);
INSERT INTO ceksen (referans, pozkod, tutar) VALUES ('C1', 1, 300.00), ('C2', 3, 1000.00), ('C3', 9, 1000.00);
INSERT INTO ceksenhar (cbag, referans) VALUES (7, ' C1 '), (7, 'C2'), (7, 'C3'), (8, 'C1');
INSERT INTO vardiya (v_tarihi, v_no) VALUES ('2026-03-06', 2), ('2026-03-05', 7), ('2026-03-06', 1);
INSERT INTO posveresiye (cari, sturu, entegre, kredig) VALUES
  (7, 'S', false, 0), (7, 'A', false, 0), (7, 'S', true, 0), (8, 'S', false, 0), (10, 'S', false, 0);
)SQL")
        .arg(component ? "true" : "false", port(), station().credentials().pas);
}

// DEF: a negative balance of -12.5, without the correction.
QString defSql(bool component) {
    // bkygonay is false while crkrdtvnyzd is 50: if the correction were applied all the same, 50 %
    // of the limit of 100 would come off and the balance would be -62.50 instead of the expected
    // -12.50.
    return QStringLiteral(R"SQL(
DELETE FROM Gparam; DELETE FROM cari; DELETE FROM carihesap; DELETE FROM posveresiye; DELETE FROM vardiya;
INSERT INTO Gparam (otosis, sqlkstlm, ip, port, srvr, dbuser, dbpass, bkygonay, crkrdtvnyzd) VALUES
  ('Petech', %1, '127.0.0.1', '%2', '127.0.0.1,%2', 'sa', '%3', false, 50);
INSERT INTO cari (csira, ckodu, cunvan, ccinsi, kreditb) VALUES (20, 'K20', 'Yirmi', 2, 100.00);
INSERT INTO carihesap (crbag, tborc, talacak) VALUES (20, 0, 12.50);
INSERT INTO posveresiye (cari, sturu) VALUES (20, 'S');
)SQL")
        .arg(component ? "true" : "false", port(), station().credentials().pas);
}

// Records the statements the component is given; can be told to stop reaching the automation.
struct Recorder {
    // In the order of the calls, over the companies of a run; a call that is then made to fail is
    // recorded too.
    QStringList statements;
    // Negative means no limit. The count is not started anew for the next company, so once the
    // automation is gone it stays gone for the rest of the run.
    int failAfter = -1; // calls that go through before the automation is gone
    // Asked before the real component; nullopt passes the statement on to it, so a test can fake
    // one answer and leave the others real.
    std::function<std::optional<QByteArray>(const QString&)> answer; // hand-written answers
};
// The pumps are made inside the job, out of the test's reach, so they find the running test's
// recorder through this pointer. It must be set whenever a pump can be called; prepare() sets it
// and TearDown() clears it.
Recorder* recorder = nullptr;

// Stands in front of the real component: notes the statement, then fails it, answers it by hand or
// passes it on, in that order.
class RecordingPump : public PumpData {
public:
    explicit RecordingPump(std::unique_ptr<PumpData> real) : real(std::move(real)) {}
    Result<QByteArray> petech(const QString& ip, const QString& port, const QString& statement) override {
        recorder->statements << statement;
        // The statement is already in the list, hence the strict comparison: with failAfter 3 the
        // calls 1 to 3 go through and the 4th is the first to fail.
        if (recorder->failAfter >= 0 && recorder->statements.size() > recorder->failAfter)
            return failed("Error No (-1) : the automation is gone");
        if (recorder->answer)
            if (auto r = recorder->answer(statement)) return *r;
        return real->petech(ip, port, statement);
    }
    std::unique_ptr<PumpData> real;
};

// The common ground of the suites for both paths: company databases made once, their rows and the
// automation's accounts written anew for each test, and readers that turn the outcome into short
// strings to compare.
class CreditFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // GoogleTest calls this for each suite derived from the fixture. The static belongs to
        // this one function, so the databases are made once in the process, and NOP's rows, which
        // prepare() does not clear, are not inserted twice.
        static bool made = false;
        if (made) return;
        made = true;
        for (const char* c : {"ABC_2026", "DEF_2026", "NOP_2026"})
            station().addCompany(c);
        // NOP uses another automation. It has an account that would qualify by kind and limit, so
        // only otosis keeps it from being pushed.
        station().psql("NOP_2026", "INSERT INTO Gparam (otosis, sqlkstlm) VALUES ('Mepsan', true);"
                                   "INSERT INTO cari (csira, ccinsi, kreditb) VALUES (7, 2, 100);");
    }

    // Brings databases, log folder and recorder back to the known start. It can be called again
    // inside a test, as the hand-written answers do for each case; whatever a test changes for
    // itself has to come after it.
    void prepare(bool onComponent) {
        component = onComponent;
        station().psql("pumpdata", pumpSql);
        station().psql("ABC_2026", abcSql(component));
        station().psql("DEF_2026", defSql(component));
        // Five companies, of which two are to be pushed: Tervan is marked but passed over without
        // a line, GHI is not marked, NOP has another automation. The blank after ABC must not get
        // into its lines or its database name.
        station().psql("tervansys",
                       "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, kredibakiye) VALUES"
                       " (1, 'ABC ', 2026, true), (2, 'Tervan', 2026, true), (3, 'GHI', 2026, false),"
                       " (4, 'NOP', 2026, true), (5, 'DEF', 2026, true);"
                       "UPDATE asistan SET kredibakiye = 5");
        // The log is appended to, so lines left by an earlier test would otherwise show up in the
        // exact comparisons.
        QDir(QFileInfo(logFile()).absolutePath()).removeRecursively();
        rec = Recorder{};
        recorder = &rec;
        // Wraps what createPumpData gives for the same settings. Its error is handed on as it
        // came, so a component that cannot be made looks to the job as it would without the
        // recorder.
        setPumpFactory([](const InstallSettings& s) -> Result<std::unique_ptr<PumpData>> {
            auto real = createPumpData(s);
            if (!real) return std::unexpected(real.error());
            return std::make_unique<RecordingPump>(std::move(*real));
        });
    }
    void TearDown() override {
        // The factory goes first: a recording pump called after the pointer is cleared would write
        // through null, and rec itself ends with the test.
        setPumpFactory({});
        recorder = nullptr;
    }

    // The file of the assistant's fake day, 7 March 2026; a line written on another day is not
    // seen through this.
    static QString logFile() { return creditLogFile(Paths(station().dir()), QDate(2026, 3, 7)); }
    // The log is in Windows-1254, hence the decoding before Turkish names are compared. A missing
    // file gives "(no log)", which keeps it apart from one that was made and left empty.
    static QString log() {
        QFile f(logFile());
        return f.open(QIODevice::ReadOnly) ? fromWindows1254(f.readAll()) : QString("(no log)");
    }
    // One word for each account, as vmid:chsatilan/chbakiye/ckreditavan, sorted by vmid. Account 7
    // comes first, which is why tests take section 0 for it; a row added for account 10 moves 20
    // and 99 one place on.
    static QString pump() {
        return station().psql("pumpdata", "SELECT string_agg(vmid || ':' || chsatilan || '/' || chbakiye || '/' || "
                                          "ckreditavan, ' ' ORDER BY vmid) FROM ad_Cari");
    }
    // One word for each sale in order of entry: account, kind, entegre as 0 or 1, then kredig
    // after the equals sign. "7S0=1" is a sale of account 7 of kind S, not entegre, marked as
    // pushed.
    static QString marks(const char* db) {
        return station().psql(db, "SELECT string_agg(cari || sturu || entegre::int || '=' || kredig, ' ' ORDER BY sira)"
                                  " FROM posveresiye");
    }
    // The two paths write the date differently in the log: day first through the component, month
    // first on the direct path. The seventh of March shows the difference, as 07/03 or 03/07.
    QString stamp() const { return component ? "07/03/2026 07:30:00 AM" : "03/07/2026 07:30:00 AM"; }

    bool component = false;
    Recorder rec;
};

// Tests that hold for both paths; the parameter is true for the component. Where the paths are
// meant to differ, the tests branch on the component field.
class CreditPush : public CreditFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { prepare(GetParam()); }
};
// Tests that need the calls one by one, which the component makes and the recorder can see.
class ComponentPush : public CreditFixture {
protected:
    void SetUp() override { prepare(true); }
};
// Tests of the single transaction in which the direct path sends a company's accounts.
class DirectPush : public CreditFixture {
protected:
    void SetUp() override { prepare(false); }
};

// The automation's accounts as pumpSql leaves them, for checking that a run changed nothing.
const QString untouched = "7:25.00/1.00/1.00 8:3.00/2.00/2.00 20:0.00/3.00/3.00 99:4.00/4.00/4.00";
// ABC's sales as abcSql leaves them: five rows, none marked.
const QString abcMarksBefore = "7S0=0 7A0=0 7S1=0 8S0=0 10S0=0";

} // namespace

TEST_P(CreditPush, PushesTheRightAccountsLogsAndMarksTheirSales) {
    TestAssistant t(station());
    // Collects the signal in order, true when drawing is held and false when it is released.
    QList<bool> held;
    QObject::connect(t.a.get(), &Assistant::drawingHeld, [&](bool h) { held << h; });
    EXPECT_TRUE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    // NOP gets no pair, since the hold belongs to the push and not to the company's turn.
    EXPECT_EQ(held, QList<bool>({true, false, true, false})) << "held around the pushes of ABC and DEF";

    // 7: (900 + 200 + 50) - 600 = 550, less 10 % of 800, plus the one cheque in position: 770,
    // plus the 25 sold since: 795. 10: 40 - 10 = 30, no row to change. 20: -12.50.
    EXPECT_EQ(pump(), "7:0.00/795.00/800.00 8:3.00/2.00/2.00 20:0.00/-12.50/100.00 99:4.00/4.00/4.00");
    // The log cuts the code to 15 characters and the name to 25, and writes the balance without
    // decimals: -12.50 becomes -13, and after the separating dash that reads "--13". Account 10 is
    // logged although the automation has no row for it.
    EXPECT_EQ(log(), stamp() + "-K7-Müşteri Yedi-795\r\n" + stamp() +
                         "-K10-UZUN-KOD-12-Bir unvan ki yirmi beşten-30\r\n" + stamp() + "-K20-Yirmi--13\r\n");
    // Of account 7's three sales only the one of kind S that was not entegre is marked. Account 8
    // has such a sale too, but was not pushed, so it stays 0.
    EXPECT_EQ(marks("ABC_2026"), "7S0=1 7A0=0 7S1=0 8S0=0 10S0=1");
    EXPECT_EQ(marks("DEF_2026"), "20S0=1");
    // NOP has its opening line but no closing one, and that does not make the run fail; the return
    // value above is still true.
    EXPECT_EQ(t.a->context.lines(), QStringList({"[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncelleniyor...",
                                                 "[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncellendi...",
                                                 "[07/03/2026] [07:30:00] NOP Kredi Bakiye Güncelleniyor...",
                                                 "[07/03/2026] [07:30:00] DEF Kredi Bakiye Güncelleniyor...",
                                                 "[07/03/2026] [07:30:00] DEF Kredi Bakiye Güncellendi..."}));
    EXPECT_TRUE(t.prompter.shown.empty()) << t.prompter.texts().join('\n').toStdString();

    if (component) {
        const QString sales =
            "SELECT dbo.ad_Cari.ID,dbo.ad_Transec.Tutar, dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER "
            "JOIN dbo.ad_Cari ON dbo.ad_Transec.CariID = dbo.ad_Cari.ID WHERE "
            "dbo.ad_Transec.CariTip='C' AND (dbo.ad_Transec.Tarih>CONVERT(DATETIME,'%1 00:00:00',102) "
            "OR (dbo.ad_Transec.Tarih=CONVERT(DATETIME,'%1 00:00:00',102) AND "
            "dbo.ad_Transec.VardiyaNo>%2))";
        // The exact order matters: both reads come before the first update, so balances are worked
        // out from one picture of the automation. Accounts 8, 9 and 11 are absent: one is of kind
        // 1, one has no limit and one a limit below zero.
        EXPECT_EQ(rec.statements,
                  QStringList({"select * from ad_cari", sales.arg("2026-03-06", "2"),
                               "update ad_cari set chsatilan=0,cKrediTavan=800.00,chbakiye=795.00 where vmId=7",
                               "update ad_cari set chsatilan=0,cKrediTavan=100.00,chbakiye=30.00 where vmId=10",
                               // DEF has no shift: today, above shift 0.
                               "select * from ad_cari", sales.arg("2026-03-07", "0"),
                               "update ad_cari set chsatilan=0,cKrediTavan=100.00,chbakiye=-12.50 where vmId=20"}));
    } else {
        // Shows that the direct path does its work without a single call to the component;
        // otherwise the two parameters could be testing the same path.
        EXPECT_TRUE(rec.statements.isEmpty());
    }

    // Again: the sold amounts are 0 now and the marked sales are no longer read.
    t.clock.advance(60);
    EXPECT_TRUE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    // 795 less the 25 sold, which the first push set to 0. The 50 of later shifts counts again,
    // since it is still in ad_Transec and the last shift has not moved.
    EXPECT_EQ(pump(), "7:0.00/770.00/800.00 8:3.00/2.00/2.00 20:0.00/-12.50/100.00 99:4.00/4.00/4.00");
    // Three lines from each of the two runs: the second is appended to the same day's file.
    EXPECT_EQ(log().count('\n'), 6);
}

TEST_P(CreditPush, WithoutAShiftTodayAboveShiftZeroAndLaterDaysCount) {
    station().psql("ABC_2026", "DELETE FROM vardiya");
    // The amounts are powers of two, so the sum tells which rows were taken. The expected 10 is 2
    // + 8: today's shift 1 and tomorrow's shift 0. Today's shift 0 (1.00) and yesterday's shift 5
    // (4.00) stay out.
    station().psql("pumpdata", R"SQL(
DELETE FROM ad_Transec;
INSERT INTO ad_Transec (CariTip, CariID, Tarih, VardiyaNo, Tutar)
SELECT 'C', c.ID, t.tarih, t.vno, t.tutar FROM ad_Cari c, (VALUES
  (timestamp '2026-03-07 00:00', 0, 1.00), (timestamp '2026-03-07 00:00', 1, 2.00),
  (timestamp '2026-03-06 00:00', 5, 4.00), (timestamp '2026-03-08 00:00', 0, 8.00)) AS t(tarih, vno, tutar)
WHERE c.vmid = 7;)SQL");
    TestAssistant t(station());
    EXPECT_TRUE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    // (900 + 200 + 10) - 600 - 80 + 300 + 25
    EXPECT_EQ(pump().section(' ', 0, 0), "7:0.00/755.00/800.00");
}

TEST_P(CreditPush, PapersCountOncePerMovementAndTheirFirstRowInPosition) {
    // C1 now has two movements for account 7 and two papers, C5 three papers of which the first is
    // out of position. A plain join would add the 777 once for each C1 movement. Account 9's
    // movement on C5 must not raise account 7's total either.
    station().psql("ABC_2026", "INSERT INTO ceksenhar (cbag, referans) VALUES (7, 'C1'), (7, 'C5'), (9, 'C5');"
                               "INSERT INTO ceksen (referans, pozkod, tutar) VALUES"
                               " ('C1', 1, 777.00), ('C5', 3, 1000.00), ('C5', 1, 50.00), ('C5', 2, 60.00)");
    TestAssistant t(station());
    EXPECT_TRUE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    // 550 - 80 + 300 (C1) + 300 (C1 again, its first paper) + 50 (C5's first paper in position) + 25
    EXPECT_EQ(pump().section(' ', 0, 0), "7:0.00/1145.00/800.00");
}

TEST_P(CreditPush, AutomationUnreachableGivesThePathsReportAndPushesNothing) {
    // A port nobody listens on: the automation's server is stopped.
    station().psql("ABC_2026", "UPDATE Gparam SET port = '1', srvr = '127.0.0.1,1'");
    TestAssistant t(station());
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));

    // ABC's accounts are as they were, while 20 has DEF's push: one company's failure does not end
    // the run, although the run as a whole returns false.
    EXPECT_EQ(pump(), "7:25.00/1.00/1.00 8:3.00/2.00/2.00 20:0.00/-12.50/100.00 99:4.00/4.00/4.00");
    EXPECT_EQ(log(), stamp() + "-K20-Yirmi--13\r\n") << "the later company is still pushed";
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    EXPECT_FALSE(t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncellendi..."));
    ASSERT_EQ(t.prompter.shown.size(), 1u);
    const auto& shown = t.prompter.shown[0];
    // The same outage is shown in two ways: the component's path gives a short notice that goes by
    // itself, the direct path a box with the connection's error text.
    if (component) {
        EXPECT_TRUE(shown.isNotice);
        EXPECT_EQ(shown.text, "DLL kurulumu yapılmamış");
        EXPECT_EQ(shown.seconds, 0.8);
    } else {
        EXPECT_EQ(shown.title, "Hata Uyarısı");
        EXPECT_EQ(shown.icon, Prompter::Icon::Exclamation);
        EXPECT_TRUE(shown.text.startsWith("Error No (")) << shown.text.toStdString();
    }
}

TEST_P(CreditPush, AutomationDatabaseClosedPushesNoCompany) {
    // The server answers, but the automation's database takes no connection.
    station().psql("postgres", "ALTER DATABASE pumpdata WITH ALLOW_CONNECTIONS false");
    TestAssistant t(station());
    QList<bool> held;
    QObject::connect(t.a.get(), &Assistant::drawingHeld, [&](bool h) { held << h; });
    const bool ok = kredibakiye(t.a->context, t.a->tables, t.a->credit);
    // Opened again before the first check: pump() reads this very database, and a check that ended
    // the test early would leave it closed for the tests that follow.
    station().psql("postgres", "ALTER DATABASE pumpdata WITH ALLOW_CONNECTIONS true");
    EXPECT_FALSE(ok);
    EXPECT_EQ(pump(), untouched);
    EXPECT_EQ(log(), "(no log)");
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    EXPECT_EQ(marks("DEF_2026"), "20S0=0");
    // The failure comes before drawing is held, so there is no release to wait for either.
    EXPECT_TRUE(held.isEmpty());
    for (const QString& l : t.a->context.lines())
        EXPECT_FALSE(l.endsWith("Güncellendi...")) << l.toStdString();
    // One report for ABC and one for DEF. NOP gives none, as its turn ends before the automation
    // is contacted.
    ASSERT_EQ(t.prompter.shown.size(), 2u) << t.prompter.texts().join('\n').toStdString();
    for (const auto& shown : t.prompter.shown)
        EXPECT_EQ(shown.text.startsWith("Error No ("), !component) << shown.text.toStdString();
    if (component) {
        EXPECT_EQ(t.prompter.shown[1].text, "DLL kurulumu yapılmamış");
    }
}

TEST_P(CreditPush, WrongPumpLoginIsReportedWithoutThePassword) {
    // Semicolon and closing brace are the characters that end a value in a connection string, and
    // the Turkish letter tests the encoding. A password that is cut or split on the way could
    // surface in the error text.
    const QString secret = "Yanlış;Şifre}1";
    // Only ABC's row is changed, which is the login the direct path uses; DEF keeps a good one
    // there. The component's login comes from the install settings and serves both companies, so
    // the number of reports differs between the paths and is not checked.
    station().psql("ABC_2026", "UPDATE Gparam SET dbpass = '" + secret + "'");
    TestAssistant t(station());
    t.a->context.install.pumpPassword = secret; // the component's login, on its path
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    EXPECT_EQ(pump().section(' ', 0, 0), "7:25.00/1.00/1.00");
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    ASSERT_FALSE(t.prompter.shown.empty());
    EXPECT_EQ(t.prompter.shown[0].text, component ? "DLL kurulumu yapılmamış" : t.prompter.shown[0].text);
    if (!component) {
        // The user name may be told, and helps to find the wrong login; the password may not.
        EXPECT_TRUE(t.prompter.shown[0].text.contains("sa")) << t.prompter.shown[0].text.toStdString();
    }
    // Looks for a piece from the middle of the password, so a text that carries only the part
    // after the semicolon is caught as well.
    for (const QString& s : t.prompter.texts() + t.a->context.lines())
        EXPECT_FALSE(s.contains("Şifre")) << s.toStdString();
}

TEST_P(CreditPush, HostileAddressStaysOneValueOfTheConnection) {
    // An address that tries to name another database reaches no automation at all.
    station().psql("ABC_2026", "UPDATE Gparam SET ip = '127.0.0.1;Database=DEF_2026', srvr = '127.0.0.1;Database="
                               "DEF_2026;Port=" +
                                   port() + ",' || port");
    TestAssistant t(station());
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    EXPECT_EQ(pump().section(' ', 0, 0), "7:25.00/1.00/1.00");
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    // DEF's own address is sound, so its line is the only one in the log.
    EXPECT_EQ(log(), stamp() + "-K20-Yirmi--13\r\n");
    ASSERT_EQ(t.prompter.shown.size(), 1u);
    EXPECT_EQ(t.prompter.shown[0].text == "DLL kurulumu yapılmamış", component)
        << t.prompter.shown[0].text.toStdString();
    // The whole text went as the server's name.
    const QString reports = (t.prompter.texts() + t.a->context.lines()).join('\n');
    // The opening brace is the quoting that kept the semicolons inside one value; seeing it in the
    // error shows that the quoted text arrived whole as the host.
    EXPECT_TRUE(reports.contains("host name \"{127.0.0.1;Database=DEF_2026")) << reports.toStdString();
}

TEST_P(CreditPush, LogThatCannotBeWrittenStopsTheCompanyWithoutMarks) {
    // A file where the log folder should be: no folder can be made, whoever runs the test.
    const QString folder = QFileInfo(logFile()).absolutePath();
    // Only the parent is made; prepare() removed the log folder itself, which leaves its name free
    // for the blocking file.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TestAssistant t(station());
    const bool ok = kredibakiye(t.a->context, t.a->tables, t.a->credit);
    // Taken away before the checks, so that a failing one does not leave the file in the way of
    // later tests.
    blocker.remove();
    EXPECT_FALSE(ok);
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    EXPECT_EQ(marks("DEF_2026"), "20S0=0");
    for (const QString& l : t.a->context.lines())
        EXPECT_FALSE(l.endsWith("Güncellendi...")) << l.toStdString();
    // Here the paths part: the component's update takes effect at once and cannot be undone when
    // its log line fails, whereas the direct path still has its transaction open and can give it
    // up.
    if (component) {
        // The update goes before its log line; the rest of the list waits for the next run.
        EXPECT_EQ(pump(), "7:0.00/795.00/800.00 8:3.00/2.00/2.00 20:0.00/-12.50/100.00 99:4.00/4.00/4.00");
        // Account 10 comes after 7 in the list, so its absence shows that the company stopped at
        // the first line it could not write. DEF is then tried on its own, and its account 20 is
        // updated before its log fails in turn.
        EXPECT_FALSE(rec.statements.join('\n').contains("vmId=10"));
        ASSERT_EQ(t.prompter.shown.size(), 2u);
        EXPECT_EQ(t.prompter.shown[0].text, "DLL kurulumu yapılmamış");
    } else {
        // The send is taken back with its log.
        EXPECT_EQ(pump(), untouched);
        // A failed log is reported as a line on this path, not in a box.
        EXPECT_TRUE(t.prompter.shown.empty());
        EXPECT_TRUE(t.a->context.lines().join('\n').contains("ABC Kredi Bakiye günlüğü yazılamadı: "))
            << t.a->context.lines().join('\n').toStdString();
    }
}

TEST_P(CreditPush, CompanyThatCannotBeReadGetsNoPushAndTheNextIsHandled) {
    // GHOST has no database in the station. It has the lowest firmano but is inserted last.
    station().psql("tervansys",
                   "INSERT INTO firmalar (firmano, firma, tarih, kredibakiye) VALUES (0, 'GHOST', 2026, true)");
    station().psql("ABC_2026", "ALTER TABLE ceksen RENAME TO ceksen_gone");
    TestAssistant t(station());
    const bool ok = kredibakiye(t.a->context, t.a->tables, t.a->credit);
    // The name is put back before the checks, because the next prepare() deletes from ceksen and
    // would fail without it.
    station().psql("ABC_2026", "ALTER TABLE ceksen_gone RENAME TO ceksen");
    EXPECT_FALSE(ok);
    EXPECT_EQ(pump().section(' ', 0, 0), "7:25.00/1.00/1.00");
    EXPECT_EQ(pump().section(' ', 2, 2), "20:0.00/-12.50/100.00");
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    // GHOST's database is missing, ABC's ceksen: one box each.
    ASSERT_EQ(t.prompter.shown.size(), 2u) << t.prompter.texts().join('\n').toStdString();
    // Both paths show the same box here: what fails is the reading of the company's own database,
    // before the automation has a part in it.
    for (const auto& s : t.prompter.shown) {
        EXPECT_EQ(s.title, "Hata Uyarısı");
        EXPECT_TRUE(s.text.startsWith("Error No (")) << s.text.toStdString();
    }
    EXPECT_TRUE(t.prompter.shown[0].text.contains("ceksen")) << t.prompter.shown[0].text.toStdString();
    EXPECT_TRUE(t.prompter.shown[1].text.contains("GHOST_2026")) << t.prompter.shown[1].text.toStdString();
}

TEST_P(CreditPush, NumberTooWideIsNeverWritten) {
    // Less 10 % of the limit of 100, the balance becomes 99999999989.00, which has eleven digits
    // before the point where the component's format has room for ten.
    station().psql("ABC_2026", "UPDATE carihesap SET tborc = 99999999999.00 WHERE crbag = 10");
    TestAssistant t(station());
    if (!component) {
        // No picture on the direct path: the value goes bound, exactly.
        station().psql("pumpdata", "INSERT INTO ad_Cari (vmid, chbakiye) VALUES (10, 5.00)");
        EXPECT_TRUE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
        // The numeric(18,2) column takes sixteen digits before the point, so the same amount is no
        // problem on this path and arrives to the cent.
        EXPECT_EQ(station().psql("pumpdata", "SELECT chbakiye FROM ad_Cari WHERE vmid = 10"), "99999999989.00");
        return;
    }
    // Account 10 is given a row here, so that a cut or wrong amount would show; without the row an
    // update would change nothing and go unseen.
    station().psql("pumpdata", "INSERT INTO ad_Cari (vmid, chbakiye) VALUES (10, 5.00)");
    // One refused account makes the whole run report failure, even though account 7 was pushed and
    // logged.
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    EXPECT_EQ(station().psql("pumpdata", "SELECT chbakiye FROM ad_Cari WHERE vmid = 10"), "5.00");
    EXPECT_EQ(pump().section(' ', 0, 0), "7:0.00/795.00/800.00");
    EXPECT_TRUE(t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye: K10-UZUN-KOD-12 (10) tutarı "
                                              "9999999999.99 biçimine sığmıyor, gönderilmedi."))
        << t.a->context.lines().join('\n').toStdString();
    EXPECT_EQ(marks("ABC_2026"), "7S0=1 7A0=0 7S1=0 8S0=0 10S0=0") << "the account not pushed keeps its sales unmarked";
}

TEST_F(DirectPush, APushAcrossMidnightWritesTheLaterCompaniesIntoTheNextDaysLog) {
    // One second before midnight, so the first company's lines still carry the old day.
    TestAssistant t(station(), QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59)));
    // Midnight passes as ABC ends.
    QObject::connect(t.a.get(), &Assistant::lineAdded, [&](const QString& line) {
        // The closing line is the point between two companies. Moving the clock there gives the
        // later ones the new day for both the stamp and the name of the file.
        if (line.endsWith("ABC Kredi Bakiye Güncellendi...")) t.clock.set(QDateTime(QDate(2026, 3, 8), QTime(0, 0, 1)));
    });
    EXPECT_TRUE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    EXPECT_EQ(log(), "03/07/2026 11:59:59 PM-K7-Müşteri Yedi-795\r\n"
                     "03/07/2026 11:59:59 PM-K10-UZUN-KOD-12-Bir unvan ki yirmi beşten-30\r\n");
    // log() reads the file of the 7th only, so the one of the 8th is opened by its own date. Its
    // text is plain ASCII and needs no decoding.
    QFile next(creditLogFile(t.a->context.paths, QDate(2026, 3, 8)));
    ASSERT_TRUE(next.open(QIODevice::ReadOnly));
    EXPECT_EQ(next.readAll(), "03/08/2026 12:00:01 AM-K20-Yirmi--13\r\n");
    next.remove();
}

// Totals the automation's numeric(18,2) cannot hold: that account is refused with its line, the
// company's other accounts are pushed and their sales marked.
TEST_F(DirectPush, AccountThatDoesNotFitIsRefusedAndTheOthersArePushed) {
    // Each amount alone has sixteen digits and still fits numeric(18,2). Their sum,
    // 19999999999999998, less the correction of 10, has seventeen and does not, so the refusal has
    // to look at the total and not at its parts.
    station().psql("ABC_2026", "UPDATE carihesap SET tborc = 9999999999999999.00 WHERE crbag = 10;"
                               "UPDATE cari SET dbborc = 9999999999999999.00 WHERE csira = 10");
    station().psql("pumpdata", "INSERT INTO ad_Cari (vmid, chbakiye) VALUES (10, 5.00)");
    TestAssistant t(station());
    // The run returns false for the refused account, yet the company still gets its closing line
    // below: the refusal concerns the account and not the company.
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    EXPECT_EQ(pump().section(' ', 0, 0), "7:0.00/795.00/800.00");
    EXPECT_EQ(station().psql("pumpdata", "SELECT chbakiye FROM ad_Cari WHERE vmid = 10"), "5.00");
    EXPECT_TRUE(
        t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye: K10-UZUN-KOD-12 (10) tutarı pompa "
                                      "veritabanının numeric(18,2) alanına sığmıyor, gönderilmedi."))
        << t.a->context.lines().join('\n').toStdString();
    EXPECT_TRUE(t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncellendi..."));
    EXPECT_EQ(marks("ABC_2026"), "7S0=1 7A0=0 7S1=0 8S0=0 10S0=0");
    EXPECT_EQ(log(), stamp() + "-K7-Müşteri Yedi-795\r\n" + stamp() + "-K20-Yirmi--13\r\n");
}

// The component's update answers are not examined; the direct path's send is.
TEST_F(DirectPush, SendRefusedPushesNothingOfThatCompany) {
    // The trigger lets account 7 pass and fails on 10, so the error comes in the middle of the
    // send. It stays in place after the test; pumpSql drops the trigger named refuse at the next
    // start.
    station().psql("pumpdata",
                   "INSERT INTO ad_Cari (vmid, chbakiye) VALUES (10, 5.00);"
                   "CREATE OR REPLACE FUNCTION refuse10() RETURNS trigger LANGUAGE plpgsql AS $$"
                   " BEGIN IF NEW.vmid = 10 THEN RAISE EXCEPTION 'refused %', NEW.vmid; END IF;"
                   " RETURN NEW; END $$;"
                   "CREATE TRIGGER refuse BEFORE UPDATE ON ad_Cari FOR EACH ROW EXECUTE FUNCTION refuse10()");
    TestAssistant t(station());
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    // Account 10 now stands third in the string, so the first two sections are compared and not
    // the whole.
    EXPECT_EQ(pump().section(' ', 0, 1), "7:25.00/1.00/1.00 8:3.00/2.00/2.00") << "7 went back with 10";
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    // No K7 line either: what was logged for ABC had to go along with the rows.
    EXPECT_EQ(log(), stamp() + "-K20-Yirmi--13\r\n");
    bool named = false;
    for (const QString& l : t.a->context.lines())
        named = named || l.startsWith("[07/03/2026] [07:30:00] ABC Kredi Bakiye pompa veritabanına gönderilemedi: ");
    EXPECT_TRUE(named) << t.a->context.lines().join('\n').toStdString();
}

// A commit the automation refuses takes the company's log lines back with it.
TEST_F(DirectPush, CommitRefusedTakesTheLogLinesBack) {
    // A deferred constraint trigger runs at COMMIT, not at the UPDATE. The updates all succeed,
    // and the refusal comes at the last moment, when the log lines for ABC have already been
    // written.
    station().psql("pumpdata",
                   "CREATE OR REPLACE FUNCTION refuse7() RETURNS trigger LANGUAGE plpgsql AS $$"
                   " BEGIN IF NEW.vmid = 7 THEN RAISE EXCEPTION 'refused at commit'; END IF; RETURN NEW; END $$;"
                   "CREATE CONSTRAINT TRIGGER refuse AFTER UPDATE ON ad_Cari DEFERRABLE INITIALLY DEFERRED"
                   " FOR EACH ROW EXECUTE FUNCTION refuse7()");
    QDir().mkpath(QFileInfo(logFile()).absolutePath());
    QFile earlier(logFile());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    // A line from before the push. It tells cutting the file back to its earlier length from
    // deleting or emptying it, and it must stand unharmed before DEF's line.
    earlier.write("earlier\r\n");
    earlier.close();
    TestAssistant t(station());
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    EXPECT_EQ(pump(), "7:25.00/1.00/1.00 8:3.00/2.00/2.00 20:0.00/-12.50/100.00 99:4.00/4.00/4.00");
    EXPECT_EQ(log(), "earlier\r\n" + stamp() + "-K20-Yirmi--13\r\n");
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    EXPECT_TRUE(t.a->context.lines().join('\n').contains("ABC Kredi Bakiye pompa veritabanına gönderilemedi: "))
        << t.a->context.lines().join('\n').toStdString();
}

// The direct path sends once, in one transaction; the component makes one call per account.
TEST_F(ComponentPush, AutomationLostDuringThePushKeepsWhatWentThrough) {
    // The fourth call, the update of account 10, is then the first to fail. The count goes on into
    // DEF, whose first read fails as well.
    rec.failAfter = 3; // both reads and the first update
    TestAssistant t(station());
    QList<bool> held;
    QObject::connect(t.a.get(), &Assistant::drawingHeld, [&](bool h) { held << h; });
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    // Only ABC's pair: DEF never gets as far as holding the drawing.
    EXPECT_EQ(held, QList<bool>({true, false})) << "released after the failed push";
    EXPECT_EQ(pump().section(' ', 0, 0), "7:0.00/795.00/800.00");
    EXPECT_TRUE(log().startsWith(stamp() + "-K7-Müşteri Yedi-795\r\n"));
    EXPECT_FALSE(log().contains("K10"));
    // Not even account 7's sale is marked, although its update went through: marks are set for the
    // company as a whole, after its push has ended well.
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore) << "no kredig after a failed push";
    EXPECT_FALSE(t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncellendi..."));
    ASSERT_FALSE(t.prompter.shown.empty());
    EXPECT_EQ(t.prompter.shown[0].text, "DLL kurulumu yapılmamış");
}

// The automation's server process ends in the middle of an update: the call did not go
// through, whatever the component finds on reconnecting. No line, no mark, a failed push.
TEST_F(ComponentPush, ServerProcessKilledMidUpdateIsAFailureOfThatCompany) {
    // Five seconds of sleep inside the update of account 7 give the killer time to find the
    // backend at work. Another account's update passes without delay.
    station().psql("pumpdata", "CREATE OR REPLACE FUNCTION slow7() RETURNS trigger LANGUAGE plpgsql AS $$"
                               " BEGIN IF NEW.vmid = 7 THEN PERFORM pg_sleep(5); END IF; RETURN NEW; END $$;"
                               "DROP TRIGGER IF EXISTS slow ON ad_Cari;"
                               "CREATE TRIGGER slow BEFORE UPDATE ON ad_Cari FOR EACH ROW EXECUTE FUNCTION slow7()");
    // From another connection: the backend sleeping in the update of account 7 is terminated.
    QProcess killer;
    killer.setProcessEnvironment(station().environment());
    // Looks up to 300 times, with 0.05 seconds between, for a sleeping backend whose statement is
    // the update of account 7. It leaves with 0 as soon as one was terminated and with 1 if none
    // was found.
    killer.start("bash",
                 {"-c", "for i in $(seq 300); do psql -X -At -d postgres -c \"SELECT "
                        "pg_terminate_backend(pid) FROM pg_stat_activity WHERE wait_event = 'PgSleep' AND "
                        "query ILIKE 'update ad_cari%vmId=7'\" | grep -q t && exit 0; sleep 0.05; done; exit 1"});
    ASSERT_TRUE(killer.waitForStarted());
    TestAssistant t(station());
    EXPECT_FALSE(kredibakiye(t.a->context, t.a->tables, t.a->credit));
    ASSERT_TRUE(killer.waitForFinished(30000));
    // pumpSql only drops the trigger named refuse, so this one would go on slowing the updates of
    // later tests.
    station().psql("pumpdata", "DROP TRIGGER slow ON ad_Cari");
    // Without this check a killer that missed its moment could pass for a failure of some other
    // kind, and the lines below would prove nothing about a lost server process.
    EXPECT_EQ(killer.exitCode(), 0) << "the update was never caught in its sleep";
    EXPECT_EQ(pump().section(' ', 0, 0), "7:25.00/1.00/1.00");
    EXPECT_FALSE(log().contains("K7")) << log().toStdString();
    EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
    EXPECT_FALSE(t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncellendi..."))
        << t.a->context.lines().join('\n').toStdString();
    EXPECT_TRUE(t.a->context.lines().contains("[07/03/2026] [07:30:00] DEF Kredi Bakiye Güncellendi..."))
        << "the next company is pushed on a new connection";
}

TEST_F(ComponentPush, HandWrittenAnswers) {
    // An answer with three columns, whose %1 sets the type of chSatilan; the cases add their rows
    // and close it, or leave it unclosed.
    const QString head = "<resultset><columns><column name=\"ID\" type=\"number\"/>"
                         "<column name=\"vmid\" type=\"number\"/><column name=\"chSatilan\" type=\"%1\"/></columns>";
    const struct {
        QString accounts;
        // The balance without the sold amount is 770. A logical 1 counts as 1 (771.00), a null as
        // 0, and of two rows with the same vmid only the first counts: 770 + 2.5 = 772.50.
        const char* update7; // empty: nothing pushed
    } cases[] = {
        {head.arg("logical") + "<row><v>1</v><v>7</v><v>1</v></row></resultset>", "chbakiye=771.00"},
        {head.arg("logical") + "<row><v>1</v><v>7</v><v>0</v></row></resultset>", "chbakiye=770.00"},
        {head.arg("number") + "<row><v>1</v><v>7</v><v null=\"1\"/></row></resultset>", "chbakiye=770.00"},
        {head.arg("number") + "<row><v>1</v><v>7</v><v>2.5</v></row><row><v>2</v><v>7</v><v>9</v></row></resultset>",
         "chbakiye=772.50"},
        {head.arg("number") + "</resultset>", "chbakiye=770.00"}, // no accounts at all
        {head.arg("number") + "<row><v>1</v><v>7</v><v>2.5", ""}, // truncated
        {"<<<", ""},
        {"<error number=\"208\">Invalid object name</error>", ""},
        {"<resultset><columns><column name=\"x\" type=\"text\"/></columns></resultset>", ""}, // no vmid
    };
    for (const auto& c : cases) {
        // A full new start for each case, because a good one marks ABC's sales. It also clears
        // rec, so the answer has to be set after it.
        prepare(true);
        rec.answer = [&](const QString& st) -> std::optional<QByteArray> {
            if (st == "select * from ad_cari") return c.accounts.toUtf8();
            // Updates are answered here and go no further, which is why the automation is still
            // untouched at the end, even in the cases that succeed.
            if (st.startsWith("update")) return QByteArray("<resultset affected=\"1\"/>");
            return std::nullopt; // the sales come from the automation
        };
        // ABC alone, so the counts of statements, boxes and lines below belong to one company.
        station().psql("tervansys", "UPDATE firmalar SET kredibakiye = false WHERE firma <> 'ABC'");
        TestAssistant t(station());
        const bool ok = kredibakiye(t.a->context, t.a->tables, t.a->credit);
        const QString what = c.accounts;
        if (*c.update7) {
            EXPECT_TRUE(ok) << what.toStdString();
            ASSERT_GE(rec.statements.size(), 3) << what.toStdString();
            // The third statement, after the two reads, is the update of account 7, the first in
            // ABC's list.
            EXPECT_TRUE(rec.statements[2].contains(c.update7)) << rec.statements[2].toStdString();
            EXPECT_EQ(marks("ABC_2026"), "7S0=1 7A0=0 7S1=0 8S0=0 10S0=1");
        } else {
            EXPECT_FALSE(ok) << what.toStdString();
            // An answer that cannot be read ends the company at once: the sales are not even asked
            // for, let alone an update sent.
            EXPECT_EQ(rec.statements.size(), 1) << rec.statements.join('\n').toStdString();
            EXPECT_EQ(log(), "(no log)");
            EXPECT_EQ(marks("ABC_2026"), abcMarksBefore);
            ASSERT_EQ(t.prompter.shown.size(), 1u);
            EXPECT_EQ(t.prompter.shown[0].text, "DLL kurulumu yapılmamış");
            // The line that says the push began, and the one that names the bad answer.
            ASSERT_EQ(t.a->context.lines().size(), 2) << t.a->context.lines().join('\n').toStdString();
            EXPECT_TRUE(t.a->context.lines()[1].startsWith("[07/03/2026] [07:30:00] ABC Kredi Bakiye: Pompa yanıt"))
                << t.a->context.lines()[1].toStdString();
        }
        EXPECT_EQ(pump(), untouched) << "the fake answers updates; the automation is left alone";
    }
}

TEST_P(CreditPush, OpeningRunsOncePushAndArmsTheTimerTickReArms) {
    TestAssistant t(station());
    Assistant& a = *t.a;
    // The job is taken from the table and its functions are called directly, so the test needs no
    // event loop and does not wait for a timer to fire.
    const Job* job = findJob("kredibakiye");
    ASSERT_TRUE(job && job->opening && job->tick && job->run);
    EXPECT_EQ(job->timer, "tmr_kredibakiye");

    // With 0 the opening neither pushes nor arms the timer, although the settings row asks for 5
    // minutes.
    a.credit.kbakiye = 0;
    job->opening(a);
    EXPECT_TRUE(a.context.lines().isEmpty());
    EXPECT_FALSE(a.timer("kredibakiye").isActive());

    a.credit.kbakiye = 1;
    job->opening(a);
    // The five lines of one whole run: two for ABC, one for NOP and two for DEF.
    EXPECT_EQ(a.context.lines().size(), 5);
    EXPECT_TRUE(a.timer("kredibakiye").isActive());
    EXPECT_EQ(a.timer("kredibakiye").interval(), 5 * 60000);

    // The tick reads the settings row anew: 0 minutes stops the timer, never a 0 ms timer.
    station().psql("tervansys", "UPDATE asistan SET kredibakiye = 0");
    job->tick(a);
    // The tick pushes before the interval of 0 takes effect: five more lines, and only then no
    // further timer.
    EXPECT_EQ(a.context.lines().size(), 10);
    EXPECT_FALSE(a.timer("kredibakiye").isActive());

    station().psql("tervansys", "UPDATE asistan SET kredibakiye = 100000");
    job->tick(a);
    EXPECT_TRUE(a.timer("kredibakiye").isActive());
    // 100000 minutes are 6,000,000,000 ms, more than the int of a QTimer can hold (2,147,483,647).
    // The interval is held at the largest value; wrapped round, it could have come out short or
    // negative.
    EXPECT_EQ(a.timer("kredibakiye").interval(), INT_MAX);
    a.timer("kredibakiye").stop();
}

// The server stopped across two ticks: the push keeps its interval, the system tables come back at
// the first tick after it, and that tick pushes again.
TEST_F(DirectPush, AnOutageAcrossTicksKeepsTheIntervalAndThePushComesBack) {
    TestAssistant t(station());
    Assistant& a = *t.a;
    const Job* job = findJob("kredibakiye");
    a.credit.kbakiye = 1;
    job->opening(a);
    ASSERT_EQ(a.timer("kredibakiye").interval(), 5 * 60000);
    // Counts ABC's closing lines, one for each push of the company that ended well.
    const auto pushed = [&] { return a.context.lines().filter("ABC Kredi Bakiye Güncellendi").size(); };
    ASSERT_EQ(pushed(), 1) << a.context.lines().join('\n').toStdString();

    station().stop();
    // Two ticks, so that the second one starts with the connection already known as lost; the
    // timer must outlive that case as well as the first failure.
    for (int i = 0; i < 2; ++i) {
        t.clock.advance(300);
        frameWork(a, [&](Assistant&) { job->tick(a); });
        EXPECT_TRUE(a.timer("kredibakiye").isActive()) << "tick " << i;
        // A settings row that cannot be read must not be taken for an interval of 0, which would
        // stop the timer for good and leave no tick to recover on.
        EXPECT_EQ(a.timer("kredibakiye").interval(), 5 * 60000) << "tick " << i;
    }
    EXPECT_TRUE(a.tables.aconnLost);
    EXPECT_EQ(pushed(), 1);
    station().start();

    t.clock.advance(300);
    frameWork(a, [&](Assistant&) { job->tick(a); });
    // Nothing but the tick itself is called after the server's return, so the reconnecting is the
    // tick's own work.
    EXPECT_FALSE(a.tables.aconnLost);
    EXPECT_EQ(pushed(), 2) << a.context.lines().join('\n').toStdString();
    EXPECT_EQ(a.timer("kredibakiye").interval(), 5 * 60000);
    EXPECT_TRUE(a.timer("kredibakiye").isActive());

    // An interval read as 0 from the row still stops it.
    station().psql("tervansys", "UPDATE asistan SET kredibakiye = 0");
    // The difference from the outage: here the 0 was really read, and it counts.
    frameWork(a, [&](Assistant&) { job->tick(a); });
    EXPECT_FALSE(a.timer("kredibakiye").isActive());
}

// The opening runs on the pump automation's worker, whose state is its own: it sees the credit
// column the resident program found.
TEST_F(DirectPush, TheWorkerThatRunsTheOpeningSeesTheCreditColumnFoundByTheResidentProgram) {
    TestAssistant t(station());
    // Found on the resident assistant only. The worker is not told separately, so a push below
    // shows that the finding was passed on to it.
    ASSERT_TRUE(detectCreditColumn(t.a->tables, t.a->credit).value_or(false));
    const Job* job = findJob("kredibakiye");
    {
        // The scope ends the runner before the checks, so its work is over when the assistant's
        // lines and timer are read.
        Runner runner(*t.a, t.prompter);
        ASSERT_TRUE(runner.startOnce(job->name, job->resource, job->opening));
        runner.finish();
    }
    EXPECT_TRUE(t.a->context.lines().contains("[07/03/2026] [07:30:00] ABC Kredi Bakiye Güncellendi..."))
        << t.a->context.lines().join('\n').toStdString();
    EXPECT_EQ(pump().section(' ', 0, 0), "7:0.00/795.00/800.00");
    // The opening ran on the worker, yet the timer that is armed is the resident assistant's own,
    // where the next ticks have to come from.
    EXPECT_TRUE(t.a->timer("kredibakiye").isActive());
    t.a->timer("kredibakiye").stop();
}

// The second argument names the two runs, so a failure reads "component" or "direct" instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Paths, CreditPush, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "component" : "direct"; });

TEST(CreditPushProgram, RunPushesOtherJobsDoNot) {
    // Keeps the database from being added again if the test is repeated in the same process.
    static bool made = false;
    if (!made) station().addCompany("PRG_2026");
    made = true;
    station().psql("PRG_2026",
                   QStringLiteral("DELETE FROM Gparam; DELETE FROM cari;"
                                  "INSERT INTO Gparam (otosis, srvr, dbuser, dbpass) VALUES"
                                  " ('Petech', '127.0.0.1,%1', 'sa', '%2');"
                                  "INSERT INTO cari (csira, ckodu, ccinsi, kreditb) VALUES (30, 'P30', 2, 40)")
                       .arg(port(), station().credentials().pas));
    station().psql("pumpdata",
                   "DELETE FROM ad_Cari WHERE vmid = 30; INSERT INTO ad_Cari (vmid, chSatilan) VALUES (30, 1.50)");
    station().psql("tervansys", "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, kredibakiye)"
                                " VALUES (4, 'PRG', 2026, true)");
    // Another job on the same station first: the account is ready to be pushed, so its unchanged
    // amounts show that the push belongs to its own job.
    const ProgramRun other = runProgram({"--root", station().dir(), "--run", "duzenle"});
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_FALSE(other.out.contains("Kredi Bakiye")) << other.out.toStdString();
    EXPECT_EQ(station().psql("pumpdata", "SELECT chSatilan || '/' || chbakiye FROM ad_Cari WHERE vmid = 30"),
              "1.50/0.00");

    const ProgramRun run = runProgram({"--root", station().dir(), "--run", "kredibakiye"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("PRG Kredi Bakiye Güncellendi...")) << run.out.toStdString();
    // The company has no debts, cheques or shifts, so the balance is just the 1.50 sold so far;
    // the sold amount goes to 0 and the limit of 40 is set.
    EXPECT_EQ(station().psql("pumpdata", "SELECT chSatilan || '/' || chbakiye || '/' || ckreditavan FROM ad_Cari"
                                         " WHERE vmid = 30"),
              "0.00/1.50/40.00");

    station().psql("tervansys",
                   "INSERT INTO firmalar (firmano, firma, tarih, kredibakiye) VALUES (0, 'GHOST', 2026, true)");
    const ProgramRun failed = runProgram({"--root", station().dir(), "--run", "kredibakiye"});
    // On the command line the box becomes text on the error output, and the failed company shows
    // in the exit code although PRG comes before it.
    EXPECT_EQ(failed.exitCode, 3) << failed.out.toStdString();
    EXPECT_TRUE(failed.err.contains("Hata Uyarısı: Error No (")) << failed.err.toStdString();
}

// Killed while the automation's database works on the second row of the direct path's send: the
// send is one transaction, so nothing of it stays, and no log line names it.
TEST(CreditPushProgram, KilledDuringTheDirectSendLeavesNothing) {
    static bool made = false;
    if (!made) station().addCompany("KIL_2026");
    made = true;
    station().psql("KIL_2026", QStringLiteral("DELETE FROM Gparam; DELETE FROM cari; DELETE FROM posveresiye;"
                                              "INSERT INTO Gparam (otosis, srvr, dbuser, dbpass) VALUES"
                                              " ('Petech', '127.0.0.1,%1', 'sa', '%2');"
                                              "INSERT INTO cari (csira, ckodu, ccinsi, kreditb) VALUES"
                                              " (40, 'KIL40', 2, 40), (41, 'KIL41', 2, 41);"
                                              "INSERT INTO posveresiye (cari, sturu) VALUES (40, 'S')")
                                   .arg(port(), station().credentials().pas));
    // The trigger counts the updates in a setting of its session and sleeps from the second on.
    // Whichever of the two rows goes first has therefore been changed, but not committed, when the
    // sleep begins, and that is the state the kill must meet.
    station().psql("pumpdata",
                   "DELETE FROM ad_Cari WHERE vmid IN (40, 41);"
                   "INSERT INTO ad_Cari (vmid, chSatilan, chbakiye) VALUES (40, 1, 9), (41, 1, 9);"
                   "CREATE OR REPLACE FUNCTION slow41() RETURNS trigger LANGUAGE plpgsql AS $$"
                   " DECLARE n int := coalesce(nullif(current_setting('kil.n', true), ''), '0')::int + 1;"
                   " BEGIN PERFORM set_config('kil.n', n::text, false);"
                   " IF NEW.vmid IN (40, 41) AND n >= 2 THEN PERFORM pg_sleep(3); END IF; RETURN NEW; END $$;"
                   "DROP TRIGGER IF EXISTS slow ON ad_Cari;"
                   "CREATE TRIGGER slow BEFORE UPDATE ON ad_Cari FOR EACH ROW EXECUTE FUNCTION slow41()");
    station().psql("tervansys", "DELETE FROM firmalar; INSERT INTO firmalar (firmano, firma, tarih, kredibakiye)"
                                " VALUES (6, 'KIL', 2026, true)");
    // The program runs on the real clock here, so the name of its log file is not known
    // beforehand. The date only serves to find the folder, which is emptied now and must hold no
    // file at the end.
    const QString logDir = QFileInfo(creditLogFile(Paths(station().dir()), QDate(2026, 1, 1))).absolutePath();
    QDir(logDir).removeRecursively();

    QProcess p;
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", station().dir(), "--run", "kredibakiye"});
    ASSERT_TRUE(p.waitForStarted());
    // Asks the server whether any backend is in pg_sleep; a query from outside does not disturb
    // the send.
    const auto sleeping = [] {
        return station().psql("postgres", "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'") != "0";
    };
    bool caught = false;
    // Up to 200 looks, 50 ms apart, so ten seconds or a little more for the program to start and
    // reach its second row.
    for (int i = 0; i < 200 && !caught; ++i) {
        caught = sleeping();
        if (!caught) QThread::msleep(50);
    }
    ASSERT_TRUE(caught) << "the send never reached its second row";
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    // The backend does not end with its client; it sleeps on and notices the loss later. The rows
    // are read only after that, with a little time added for the transaction to be given up.
    for (int i = 0; i < 200 && sleeping(); ++i)
        QThread::msleep(50);
    QThread::msleep(300);

    station().psql("pumpdata", "DROP TRIGGER slow ON ad_Cari");
    EXPECT_EQ(station().psql("pumpdata", "SELECT string_agg(vmid || ':' || chSatilan || '/' || chbakiye, ' ' ORDER BY"
                                         " vmid) FROM ad_Cari WHERE vmid IN (40, 41)"),
              "40:1.00/9.00 41:1.00/9.00");
    // The sale belongs to account 40, whose row was part of the send; with the send gone it must
    // remain open for the next run.
    EXPECT_EQ(station().psql("KIL_2026", "SELECT kredig FROM posveresiye"), "0");
    EXPECT_TRUE(QDir(logDir).entryList(QDir::Files).isEmpty());
}
