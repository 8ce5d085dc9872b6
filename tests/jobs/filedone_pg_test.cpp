// The integration file writer on the station: files, copies, archives and marks, the empty-day
// file, the files that must wait or are refused, and runs that fail or are killed part-way.
#include "config/codepage.h"
#include "jobs/flagrecord.h"
#include "jobs/integration/filedone.h"
#include "jobs/jobtable.h"
#include "jobs/scheduler/tick.h"
#include "jobs/systemtables.h"
#include "tests/support/assistantfixture.h"
#include "tests/support/program.h"
#include "tests/support/qtprint.h"
#include "tests/support/readonlydir.h"
#include "tests/support/smalldisk.h"
#include "tests/support/zipcheck.h"
#include "vcxler/adapter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The sixteen column names that open a file made from rows; the empty-day file goes without them.
// The CR LF is included, so expected contents are built by appending lines.
const QByteArray header = "satir_numarasi;yasal_defter;kaynak;kategori;fis_tipi;fis_numarasi;fis_aciklamasi;"
                          "evrak_no;statu;hesap;muhasebelesme_tarihi;islem_tarihi;borc;alacak;doviz_tipi;"
                          "hata_kodlari\r\n";

// Bytes shown readable when a comparison fails.
struct Bytes {
    // Wrapping the bytes in a type of this file lets the test library find the PrintTo below for
    // it.
    QByteArray b;
    bool operator==(const Bytes& o) const { return b == o.b; }
};
// Found by the test library through the argument's type. Letters, digits and the listed signs stay
// readable and the rest is percent-encoded, so CR LF shows as %0D%0A and a Windows-1254 Ş as %DE.
void PrintTo(const Bytes& x, std::ostream* os) {
    *os << '"' << x.b.toPercentEncoding(" ;:.,_-*").toStdString() << '"';
}

// A file that cannot be opened gives a marker text, so it differs from an empty file in a
// comparison. Two missing files would compare equal, so check existence where that matters.
Bytes readAll(const QString& path) {
    QFile f(path);
    return {f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>")};
}

// Takes the value unchecked: use it only for text that Windows-1254 can hold.
QByteArray w1254(const QString& s) {
    return toWindows1254Exact(s).value();
}

// The ASSERT leaves this helper, not the calling test, which runs on with a failure recorded. The
// file is closed, and so written out, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

// One run of the writer on the assistant's own state and timer; a failure of the system tables
// fails the test.
bool writerRun(Assistant& a) {
    // Two results come back: an ending failure, which is checked here, and whether the run itself
    // succeeded, which is returned for the test to judge. EXPECT is used because an ASSERT cannot
    // stand in a function that returns a value.
    const Outcome ran = filedoneRun(a.context, a.tables, a.integration, a.timer("filedone"));
    EXPECT_FALSE(ran.endingFailure()) << (ran.endingFailure() ? ran.endingFailure()->text.toStdString()
                                                              : std::string());
    return ran.ran();
}

// The tests share one station with its database and folders, so SetUp has to put back whatever an
// earlier test may have left, even one that stopped half-way.
class Filedone : public ::testing::Test {
protected:
    void SetUp() override {
        Station& s = Station::shared();
        exportDir = s.dir() + "/export/";
        copyDir = s.dir() + "/TervanSQL/Entegre/exports/";
        // The export folder is made again below, but the copy folder is not: a run that writes
        // copies has to create it.
        for (const QString& d : {exportDir, copyDir}) {
            QDir(d).removeRecursively();
        }
        QDir().mkpath(exportDir);
        // A leftover record would make the next run treat its writer as dead and start to take its
        // work back.
        QFile::remove(s.dir() + "/TervanVizedar/dosyayap.flag");
        // The triggers go first, since one left by an aborted test would refuse or slow later
        // updates. The single ftpparam row carries the 57 that appears in empty-day names and a
        // lowered dosyayap; dosyala sets the minute in which the tick runs.
        sql("DROP TRIGGER IF EXISTS slow_marks ON ftpicerik; DROP TRIGGER IF EXISTS refuse_marks ON ftpicerik;"
            "DROP TRIGGER IF EXISTS refuse_flag ON ftpparam;"
            "DELETE FROM ftpicerik; DELETE FROM ftpparam;"
            "INSERT INTO ftpparam (otomatikkod, export, dosyayap) VALUES (57, '" +
            exportDir +
            "', false);"
            "UPDATE asistan SET dosyala = '07:30';");
    }

    // Goes to the server apart from the assistant's own connections, so it reads what a run has
    // committed.
    QString sql(const QString& text) { return Station::shared().psql("tervansys", text); }
    // Rows of one file: (firma, dosyaadi, icerik, sno), dated the day before the fake today.
    void addLine(const QString& firma, const QString& name, const QString& text, int sno,
                 const QString& day = "2026-03-06") {
        // Quotes are doubled in the line's text only; company and file names have to come without
        // them.
        QString t = text;
        t.replace("'", "''");
        // The three texts are filled in by one arg call, so a marker inside one is not replaced by
        // another. The later calls for sno and day would still fill a %1 in a text, so expand such
        // texts before passing them.
        sql(QString("INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES ('%1', '%2', '%3', %4, "
                    "false, '%5')")
                .arg(firma, name, t)
                .arg(sno)
                .arg(day));
    }
    // Gives the rows as name:sno=mark in a fixed order. Sorting by drm last settles rows of two
    // companies that share name and number: the false one comes first.
    QString marks() {
        return sql("SELECT string_agg(trim(dosyaadi) || ':' || sno || '=' || drm::text, ' ' ORDER BY dosyaadi, sno, "
                   "drm) FROM ftpicerik");
    }
    // The flag is raised while a writer works and lowered at its end; a killed writer leaves it at
    // true.
    QString dosyayap() { return sql("SELECT dosyayap::text FROM ftpparam"); }

    QString exportDir, copyDir;
};

} // namespace

TEST_F(Filedone, WritesFilesCopiesArchivesAndMarksPerCompanyAndName) {
    // Two companies, three names, rows interleaved as the server may return them.
    addLine("XYZ", "x1.csv", "1;X;ilk satır", 1);
    // The trailing blank in the company must not make a second company: this row and the later ABC
    // row of a1.csv belong in one file. Blanks around the text are dropped.
    addLine("ABC ", "a1.csv", "  1;A;Güneş İstasyonu ağ;10.00  ", 1);
    addLine("ABC", "a2.csv", "1;B;şçöüğı ÇÖÜĞİŞ €", 1);
    // The double blank inside the text has to survive, as only the ends are trimmed.
    addLine("ABC", "a1.csv", "2;A;iç  boşluk kalır", 2);
    addLine("XYZ", "x1.csv", "2;X;son", 2);

    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    // The timer is started so that the check after the run can show it active again.
    a.timer("filedone").setInterval(5000);
    a.timer("filedone").start();
    ASSERT_TRUE(writerRun(a));

    const QByteArray a1 =
        header + w1254("1;A;Güneş İstasyonu ağ;10.00") + "\r\n" + w1254("2;A;iç  boşluk kalır") + "\r\n";
    const QByteArray a2 = header + w1254("1;B;şçöüğı ÇÖÜĞİŞ €") + "\r\n";
    const QByteArray x1 = header + "1;X;ilk sat\xFDr\r\n2;X;son\r\n";
    // The expected bytes come from a conversion helper, so this compares a few of them with
    // literals: şçöü must be FE E7 F6 FC. Eight bytes cover the four characters before them as
    // well.
    EXPECT_EQ(a2.mid(header.size(), 8), QByteArray("1;B;\xFE\xE7\xF6\xFC")) << "Windows-1254 bytes";
    for (const auto& [name, bytes] : {std::pair{"a1.csv", a1}, {"a2.csv", a2}, {"x1.csv", x1}}) {
        EXPECT_EQ(readAll(exportDir + name), Bytes{bytes}) << name;
        EXPECT_EQ(readAll(copyDir + name), Bytes{bytes}) << name << " copy";
        // The archive lies beside the export file under the same base name and holds that file as
        // its one entry.
        const auto entries = readZip(exportDir + QString(name).replace(".csv", ".zip"));
        ASSERT_TRUE(entries && entries->size() == 1) << name;
        EXPECT_EQ(entries->front().name, QString(name));
        EXPECT_EQ(Bytes{entries->front().data}, Bytes{bytes});
    }
    EXPECT_FALSE(QFileInfo::exists(copyDir + "a1.zip")) << "the copy is not archived";
    EXPECT_EQ(marks(), "a1.csv:1=true a1.csv:2=true a2.csv:1=true x1.csv:1=true x1.csv:2=true");
    // Companies in the order their first rows come, and their names likewise.
    EXPECT_EQ(a.context.lines(),
              QStringList({exportDir + "x1.csv isimli entegrasyon dosyası oluşturuldu. [ 07/03/2026 - 07:30:00 ]",
                           exportDir + "a1.csv isimli entegrasyon dosyası oluşturuldu. [ 07/03/2026 - 07:30:00 ]",
                           exportDir + "a2.csv isimli entegrasyon dosyası oluşturuldu. [ 07/03/2026 - 07:30:00 ]"}));
    EXPECT_EQ(dosyayap(), "false");
    // The busy flag has to be back at 0, or later runs would find the writer still at work.
    EXPECT_EQ(a.integration.fileyap, 0);
    EXPECT_TRUE(a.timer("filedone").isActive());
    EXPECT_FALSE(QFileInfo::exists(Station::shared().dir() + "/TervanVizedar/dosyayap.flag"));
    EXPECT_TRUE(QFileInfo::exists(Station::shared().dir() + "/TervanSQL/Entegre/imports"));
    EXPECT_TRUE(t.prompter.shown.empty());

    // Nothing left to write and lines dated yesterday: no empty-day file, nothing rewritten.
    ASSERT_TRUE(writerRun(a));
    EXPECT_EQ(a.context.lines().size(), 3);
    // Three files and their three archives, as after the first run.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files).size(), 6);
}

TEST_F(Filedone, TickRunsOnlyInItsMinuteAndNotBesideATransfer) {
    addLine("ABC", "a1.csv", "1", 1);
    // One second before the minute set in dosyala, so the first tick must do nothing.
    TestAssistant t(Station::shared(), QDateTime(QDate(2026, 3, 7), QTime(7, 29, 59)));
    Assistant& a = *t.a;
    filedoneTick(a.context, a.tables, a.integration, a.timer("filedone"));
    EXPECT_FALSE(QFileInfo::exists(exportDir + "a1.csv"));
    // Five seconds into the minute: the tick compares hour and minute, not the exact second.
    t.clock.set(QDateTime(QDate(2026, 3, 7), QTime(7, 30, 5)));
    // A transfer is marked as running, which has to hold the writer back even in its own minute.
    a.integration.expryd = 1;
    filedoneTick(a.context, a.tables, a.integration, a.timer("filedone"));
    EXPECT_FALSE(QFileInfo::exists(exportDir + "a1.csv")) << "the upload window is busy";
    a.integration.expryd = 0;
    // The clock has not moved: a tick held back by a transfer does not use up the day's run.
    filedoneTick(a.context, a.tables, a.integration, a.timer("filedone"));
    EXPECT_TRUE(QFileInfo::exists(exportDir + "a1.csv"));
}

TEST_F(Filedone, EmptyDayFileOnceForADayWithoutLines) {
    // A line of today, already written: nothing dated yesterday (the 29th of February).
    sql("INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES ('ABC', 'eski.csv', 'x', 1, true, "
        "'2024-03-01')");
    // 2024 is a leap year, so the day before 1 March is 29 February and the name must carry
    // 29022024.
    TestAssistant t(Station::shared(), QDateTime(QDate(2024, 3, 1), QTime(7, 30, 0)));
    Assistant& a = *t.a;
    ASSERT_TRUE(writerRun(a));
    const QString path = exportDir + "E-57-29022024.csv";
    // Two blanks and a line ending, without the column names that open other files.
    EXPECT_EQ(readAll(path), Bytes{QByteArray("  \r\n")});
    const auto entries = readZip(exportDir + "E-57-29022024.zip");
    ASSERT_TRUE(entries && entries->size() == 1);
    EXPECT_EQ(entries->front().data, QByteArray("  \r\n"));
    // Unlike files made from rows, the empty-day file gets neither a copy nor a line in the log.
    EXPECT_FALSE(QFileInfo::exists(copyDir + "E-57-29022024.csv"));
    EXPECT_TRUE(a.context.lines().isEmpty());

    // Sent and gone: a later tick of the same minute does not make it again.
    QFile::remove(path);
    QFile::remove(exportDir + "E-57-29022024.zip");
    // The same assistant still knows that it has made the file for this day, so its absence from
    // the folder is no reason to make it again.
    ASSERT_TRUE(writerRun(a));
    EXPECT_FALSE(QFileInfo::exists(path));

    // A folder that cannot take it: the notice, and the next tick tries again.
    QFile::remove(path);
    {
        // A new assistant carries no memory of the file made above, so it tries afresh.
        TestAssistant r(Station::shared(), QDateTime(QDate(2024, 3, 1), QTime(7, 30, 0)));
        {
            // The lock ends with this block, so the run further down finds the folder writable.
            ReadOnlyDir locked(exportDir);
            EXPECT_FALSE(writerRun(*r.a));
        }
        EXPECT_EQ(r.prompter.texts(), QStringList({"Dosya oluşturulamıyor !!!"}));
        // The notice does not say where; the line after it names the folder.
        ASSERT_FALSE(r.a->context.lines().isEmpty());
        EXPECT_TRUE(r.a->context.lines().last().endsWith("Klasöre yazılamıyor: " + QFileInfo(path).path()))
            << qPrintable(r.a->context.lines().join('\n'));
        // The failed attempt must not count as the day's file; otherwise this run would write
        // nothing.
        EXPECT_TRUE(writerRun(*r.a));
        EXPECT_EQ(readAll(path), Bytes{QByteArray("  \r\n")});
    }

    // A line dated yesterday, even written, means no empty-day file.
    sql("UPDATE ftpicerik SET tarih = '2024-03-01'");
    // Yesterday is now 1 March, the date just given to the row. The row is already marked, so the
    // date alone decides here.
    TestAssistant u(Station::shared(), QDateTime(QDate(2024, 3, 2), QTime(7, 30, 0)));
    ASSERT_TRUE(writerRun(*u.a));
    EXPECT_FALSE(QFileInfo::exists(exportDir + "E-57-01032024.csv"));
}

TEST_F(Filedone, AFileStillWaitingToBeSentIsNeverReplaced) {
    // Two companies under one name, and later rows under a name already written.
    addLine("ABC", "ortak.csv", "1;abc", 1);
    addLine("XYZ", "ortak.csv", "1;xyz", 1);
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    // Rows that have to wait are not an error; the run still counts as successful.
    EXPECT_TRUE(writerRun(a));
    const QByteArray first = header + "1;abc\r\n";
    EXPECT_EQ(readAll(exportDir + "ortak.csv"), Bytes{first});
    // One company's row is written and marked, the other stays unmarked because its file name is
    // taken. Joining both in one file would mix the companies.
    EXPECT_EQ(marks(), "ortak.csv:1=false ortak.csv:1=true");
    const QString waiting =
        exportDir + "ortak.csv isimli entegrasyon dosyası henüz gönderilmedi; aynı adlı yeni satırlar bekliyor.";
    EXPECT_EQ(a.context.lines().filter("bekliyor").size(), 1);

    // The same company's later row has to wait too: adding it to a file that the upload may be
    // reading would change that file under it.
    addLine("ABC", "ortak.csv", "2;abc", 2);
    EXPECT_TRUE(writerRun(a));
    EXPECT_EQ(readAll(exportDir + "ortak.csv"), Bytes{first}) << "the file waiting to be sent stays";
    EXPECT_EQ(a.context.lines().filter("bekliyor"), QStringList({waiting})) << "one line per name and day";

    // The upload took the file and its archive: the waiting rows get their files, one company
    // at a time.
    QSet<QByteArray> written;
    // Whichever company is written first, its file blocks the other until the next round, so each
    // round yields one file. A set is compared because the order between them is not the point.
    for (int i = 0; i < 2; ++i) {
        // Both the file and its archive go, as after an upload.
        QFile::remove(exportDir + "ortak.csv");
        QFile::remove(exportDir + "ortak.zip");
        EXPECT_TRUE(writerRun(a));
        written.insert(readAll(exportDir + "ortak.csv").b);
    }
    EXPECT_EQ(written, QSet<QByteArray>({header + "2;abc\r\n", header + "1;xyz\r\n"}));
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE NOT drm"), "0");
}

TEST_F(Filedone, HostileNamesAndForeignCharactersAreRefusedOncePerDay) {
    // The place that ../evil.csv would reach from the export folder: one level up, in the
    // station's own folder.
    const QString outside = Station::shared().dir() + "/evil.csv";
    // A leftover from an earlier run would make the existence check below fail for the wrong
    // reason.
    QFile::remove(outside);
    addLine("ABC", "../evil.csv", "1", 1);
    addLine("ABC", "alt/klasor.csv", "1", 1);
    addLine("ABC", "C:x.csv", "1", 1);
    // An archive takes the file's base name with .zip, so a file already named .zip would share
    // its archive's path.
    addLine("ABC", "kendi.zip", "1", 1);
    // No extension, so there is nothing to replace when the archive's name is formed.
    addLine("ABC", "uzantisiz", "1", 1);
    // The product's server keeps a varchar line in code page 1254 and would store '?' itself; a
    // line that holds such a character all the same (a column widened to nvarchar) is refused.
    sql("ALTER TABLE ftpicerik DISABLE TRIGGER USER");
    addLine("ABC", "lira.csv", "1;₺ işareti", 1);
    sql("ALTER TABLE ftpicerik ENABLE TRIGGER USER");
    // A line ending inside a line would forge a record of its own.
    addLine("ABC", "satir.csv", "13;first\r\n999;injected record", 1);
    // A bare LF is refused like CR LF, and the tab in the next row as well: in a line's text
    // control characters are refused, not turned into blanks.
    addLine("ABC", "lf.csv", "13;first\n999;injected record", 1);
    addLine("ABC", "sekme.csv", "1;a\tb", 1);
    addLine("ABC", "zil.csv", "1;a\x07b\x7f", 1);
    // At the ends it is trimmed like a blank.
    addLine("ABC", "uc.csv", "\r\n1;uc\r\n", 1);
    addLine("ABC", "iyi.csv", "1;iyi", 1);
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    EXPECT_FALSE(writerRun(a)) << "refused rows end the run with an error";
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(exportDir + "lira.csv")) << "never a silent '?'";
    // One refused file does not stop the others: the good rows are written in the same run that
    // reports an error.
    EXPECT_EQ(readAll(exportDir + "iyi.csv"), Bytes{header + "1;iyi\r\n"});
    EXPECT_EQ(readAll(exportDir + "uc.csv"), Bytes{header + "1;uc\r\n"});
    for (const char* name : {"satir.csv", "lf.csv", "sekme.csv", "zil.csv"}) {
        EXPECT_FALSE(QFileInfo::exists(exportDir + name)) << name;
        EXPECT_FALSE(QFileInfo::exists(copyDir + name)) << name;
    }
    // The C collation sorts by byte value, so the order of dots, capitals and small letters does
    // not depend on the server's locale.
    EXPECT_EQ(
        sql("SELECT string_agg(trim(dosyaadi), ' ' ORDER BY dosyaadi COLLATE \"C\") FROM ftpicerik WHERE NOT drm"),
        "../evil.csv C:x.csv alt/klasor.csv kendi.zip lf.csv lira.csv satir.csv sekme.csv uzantisiz zil.csv");
    const QStringList refused = a.context.lines().filter("yazılmadı");
    // Ten names are unfit, and each gives one line.
    EXPECT_EQ(refused.size(), 10) << a.context.lines().join("\n").toStdString();
    EXPECT_TRUE(a.context.lines().contains(exportDir +
                                           "lira.csv isimli entegrasyon dosyası yazılmadı: 1 numaralı satırda "
                                           "Windows-1254 ile yazılamayan bir karakter var."));
    EXPECT_TRUE(a.context.lines().contains(exportDir +
                                           "satir.csv isimli entegrasyon dosyası yazılmadı: 1 numaralı satırda "
                                           "satır sonu ya da başka bir denetim karakteri var."));
    // The rows are still unmarked, so the run fails again, but the lines already given for this
    // day are not repeated.
    EXPECT_FALSE(writerRun(a));
    EXPECT_EQ(a.context.lines().filter("yazılmadı").size(), 10) << "not at every tick";
    EXPECT_TRUE(t.prompter.shown.empty()) << "no archive refused for want of an extension";
}

TEST_F(Filedone, WhileDosyayapIsSetNothingIsWritten) {
    addLine("ABC", "a1.csv", "1", 1);
    sql("UPDATE ftpparam SET dosyayap = true");
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    a.timer("filedone").start(5000);
    // Nothing has been written and the return value says so, although only a notice was logged.
    EXPECT_FALSE(writerRun(a)) << "nothing was written";
    EXPECT_EQ(a.context.lines(), QStringList({"Entegre Kayıtları Oluşturuluyor.[ 07/03/2026 - 07:30:00 ]"}));
    EXPECT_FALSE(QFileInfo::exists(exportDir + "a1.csv"));
    // There is no dosyayap.flag record beside the flag, so it does not belong to a dead writer of
    // this program and must stay. Compare the tests that do leave a record.
    EXPECT_EQ(dosyayap(), "true") << "another program's flag is left alone";
    EXPECT_EQ(a.integration.fileyap, 0);
    EXPECT_TRUE(a.timer("filedone").isActive());
}

TEST_F(Filedone, FailuresLeaveNoRowMarkedAndTheFlagCleared) {
    addLine("ABC", "a1.csv", "1", 1);
    addLine("ABC", "a2.csv", "1", 1);
    addLine("ABC", "a2.csv", "2", 2);
    {
        // The statement connection cannot be opened.
        TestAssistant t(Station::shared());
        Assistant& a = *t.a;
        // Changed after the system tables were opened, so those go on working and just the new
        // statement connection fails.
        a.context.creds.pas = "yanlış-şifre";
        a.timer("filedone").start(5000);
        EXPECT_FALSE(writerRun(a));
        EXPECT_EQ(a.context.lines().size(), 1);
        EXPECT_TRUE(a.context.lines().value(0).startsWith("[ Entegre - 07/03/2026 ] "))
            << a.context.lines().value(0).toStdString();
        // The connection error is passed on into the log, which must not carry the password with
        // it.
        EXPECT_FALSE(a.context.lines().value(0).contains("yanlış-şifre"));
        EXPECT_TRUE(a.timer("filedone").isActive());
        EXPECT_EQ(a.integration.fileyap, 0);
    }
    // The flag has to be lowered on the failure path as well, or the main product would go on
    // waiting.
    EXPECT_EQ(dosyayap(), "false");
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE drm"), "0");
    EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    {
        // dosyayap cannot be set: the main product would not know, so nothing is written.
        sql("CREATE OR REPLACE FUNCTION refuse_flag() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "RAISE EXCEPTION 'bayrak reddedildi'; END $$;"
            "CREATE TRIGGER refuse_flag BEFORE UPDATE ON ftpparam FOR EACH ROW EXECUTE FUNCTION refuse_flag();");
        TestAssistant t(Station::shared());
        // The trigger refuses any update of ftpparam, so the run stops at raising the flag, before
        // a file is touched.
        EXPECT_FALSE(writerRun(*t.a));
        // Dropped before the ASSERT below, which could otherwise leave the trigger in place for
        // the rest of the test.
        sql("DROP TRIGGER refuse_flag ON ftpparam");
        ASSERT_EQ(t.a->context.lines().size(), 1);
        EXPECT_TRUE(t.a->context.lines()[0].startsWith("[ Entegre - 07/03/2026 ] dosyayap bayrağı yazılamadı: "))
            << t.a->context.lines()[0].toStdString();
        EXPECT_EQ(t.a->integration.fileyap, 0);
    }
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE drm"), "0");
    EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    {
        // The server refuses a mark: that file is taken back whole, the earlier one stands.
        sql("CREATE OR REPLACE FUNCTION refuse_mark() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF trim(NEW.dosyaadi) = 'a2.csv' AND NEW.sno = 2 THEN RAISE EXCEPTION 'işaret reddedildi'; END IF; RETURN "
            "NEW; END $$;"
            "CREATE TRIGGER refuse_marks BEFORE UPDATE ON ftpicerik FOR EACH ROW EXECUTE FUNCTION refuse_mark();");
        // The trigger lets the mark of a2.csv's first row through and refuses the second. The
        // marks of one file therefore have to stand or fall together.
        TestAssistant t(Station::shared());
        EXPECT_FALSE(writerRun(*t.a));
        EXPECT_TRUE(QFileInfo::exists(exportDir + "a1.csv"));
        // A file whose marks failed would be written a second time later, so both it and its copy
        // are removed again.
        EXPECT_FALSE(QFileInfo::exists(exportDir + "a2.csv"));
        EXPECT_FALSE(QFileInfo::exists(copyDir + "a2.csv"));
        // Row 1 of a2.csv is back to false although its own mark was accepted. a1.csv was finished
        // before and keeps its mark, so the files are committed one by one.
        EXPECT_EQ(marks(), "a1.csv:1=true a2.csv:1=false a2.csv:2=false");
        EXPECT_EQ(t.a->context.lines().filter("işaretlenemedi").size(), 1);
        sql("DROP TRIGGER refuse_marks ON ftpicerik");
    }
    EXPECT_EQ(dosyayap(), "false");
    for (const bool missing : {false, true}) {
        // A folder the file cannot be written in, or none at all.
        if (missing) sql("UPDATE ftpparam SET export = '" + exportDir + "yok/'");
        // Holds the lock in one of the two passes only. It is released by hand before the ASSERT,
        // so the folder is writable again whatever follows.
        std::optional<ReadOnlyDir> readOnly;
        if (!missing) readOnly.emplace(exportDir);
        TestAssistant t(Station::shared());
        EXPECT_FALSE(writerRun(*t.a));
        readOnly.reset();
        // Rows are left for a2.csv alone, so one notice is due.
        ASSERT_EQ(t.prompter.shown.size(), 1);
        EXPECT_EQ(t.prompter.shown[0].text, "Dosya oluşturulamıyor !!!");
        EXPECT_EQ(t.prompter.shown[0].seconds, 1);
        EXPECT_EQ(marks(), "a1.csv:1=true a2.csv:1=false a2.csv:2=false");
        // No copy may exist without the export file it belongs to.
        EXPECT_FALSE(QFileInfo::exists(copyDir + "a2.csv"));
        EXPECT_EQ(dosyayap(), "false");
    }
    sql("UPDATE ftpparam SET export = '" + exportDir + "'");
    TestAssistant t(Station::shared());
    EXPECT_TRUE(writerRun(*t.a));
    // After the failures the file is made anew from all its rows, each of them once.
    EXPECT_EQ(readAll(exportDir + "a2.csv"), Bytes{header + "1\r\n2\r\n"});
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE NOT drm"), "0");
}

TEST_F(Filedone, AWrittenFileWithoutItsArchiveIsArchivedByTheNextRun) {
    // As a kill or an archiving failure between the marks and the archive leaves it.
    sql("INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES ('ABC', 'a1.csv', '1', 1, true, "
        "'2026-03-06')");
    const QByteArray bytes = header + "1\r\n";
    // Three origins: a name found in a marked row, an empty-day name of an earlier day, and a name
    // that nothing accounts for.
    for (const QString& name : {QString("a1.csv"), QString("E-57-05032026.csv"), QString("yabanci.csv")}) {
        QFile f(exportDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TestAssistant t(Station::shared());
    EXPECT_TRUE(writerRun(*t.a));
    // The archive is made from the file as it lies there; even the empty-day name holds other
    // bytes here and they are kept.
    for (const char* zip : {"a1.zip", "E-57-05032026.zip"}) {
        const auto entries = readZip(exportDir + zip);
        ASSERT_TRUE(entries && entries->size() == 1) << zip;
        EXPECT_EQ(Bytes{entries->front().data}, Bytes{bytes});
    }
    EXPECT_FALSE(QFileInfo::exists(exportDir + "yabanci.zip")) << "a file no written line names is not sent";
}

TEST_F(Filedone, AWriterKilledPartWayIsPutRightByTheNextRun) {
    Station& s = Station::shared();
    TempDir root;
    // The program gets a root of its own, but the database still names the shared export folder.
    // Files therefore appear in exportDir while copies land under the new root.
    copyStationRoot(s.dir(), root.path());
    const QString copies = root.path() + "/TervanSQL/Entegre/exports/";
    // Many rows in one file make a cut-off or doubled file easy to see in the comparison at the
    // end.
    for (int i = 1; i <= 40; ++i)
        addLine("ABC", "uzun.csv", QString("%1;satır").arg(i), i);
    addLine("ABC", "b.csv", "1;b", 1);
    // The marks hang, so the kill falls after the file is in place and before its marks commit.
    sql("CREATE OR REPLACE FUNCTION slow_mark() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM pg_sleep(4); "
        "RETURN NULL; END $$;"
        "CREATE TRIGGER slow_marks BEFORE UPDATE ON ftpicerik FOR EACH STATEMENT EXECUTE FUNCTION slow_mark();");

    // Both runs on one fixed day, so that a test crossing midnight sees no second empty day.
    QProcessEnvironment env = s.environment();
    // The clock starts at this moment and runs on, so both runs fall in the minute set in dosyala.
    env.insert("FAKETIME", "@2026-03-07 07:30:00");
    env.insert("LD_PRELOAD", "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(RURADIZ_EXE, {"--root", root.path(), "--run", "filedone"});
    ASSERT_TRUE(p.waitForStarted());
    QString first;
    // Waits up to 300 times 50 ms, 15 seconds, for either file, since the test does not rely on
    // which is written first.
    for (int i = 0; i < 300 && first.isEmpty(); ++i) {
        QThread::msleep(50);
        for (const QString& f : {QString("uzun.csv"), QString("b.csv")})
            if (QFileInfo::exists(exportDir + f)) first = f;
    }
    ASSERT_FALSE(first.isEmpty()) << "the writer never put a file in place";
    ::kill(pid_t(p.processId()), SIGKILL);
    // The process has to be gone before its leavings are examined and the next run starts.
    p.waitForFinished();
    // Without this the second run's marks would sleep too. Dropping a trigger needs the table to
    // itself, so the server also makes this wait for an update that is still sleeping.
    sql("DROP TRIGGER slow_marks ON ftpicerik");
    // A killed process cannot lower its flag, and the next run has to tell this case from a writer
    // still at work.
    EXPECT_EQ(dosyayap(), "true") << "what the killed run leaves";
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE drm"), "0");

    const ProgramRun again = runProgram({"--root", root.path(), "--run", "filedone"}, 120000, env);
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    // The second run reports that it has taken the flag back before it goes on.
    EXPECT_TRUE(again.out.contains("dosyayap bayrağı geri alındı")) << again.out.toStdString();
    EXPECT_EQ(dosyayap(), "false");
    QByteArray uzun = header;
    for (int i = 1; i <= 40; ++i)
        uzun += w1254(QString("%1;satır").arg(i)) + "\r\n";
    // All forty rows, each once: the file left by the killed run is neither kept as it was nor
    // added to.
    EXPECT_EQ(readAll(exportDir + "uzun.csv"), Bytes{uzun});
    EXPECT_EQ(readAll(copies + "uzun.csv"), Bytes{uzun});
    EXPECT_EQ(readAll(exportDir + "b.csv"), Bytes{header + "1;b\r\n"});
    for (const char* zip : {"uzun.zip", "b.zip"}) {
        const auto entries = readZip(exportDir + zip);
        ASSERT_TRUE(entries && entries->size() == 1) << zip;
        EXPECT_EQ(Bytes{entries->front().data}, readAll(exportDir + QString(zip).replace(".zip", ".csv")));
    }
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE NOT drm"), "0");
    // Both files are reported by the second run, including the one that the killed run had already
    // put in place.
    EXPECT_EQ(again.out.count("isimli entegrasyon dosyası oluşturuldu"), 2) << again.out.toStdString();
    // The record must go with the flag; one left behind would describe a writer that ended
    // properly.
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/TervanVizedar/dosyayap.flag"));
}

TEST_F(Filedone, AKilledRunsUnmarkedFileGoesBackEvenUnderAReusedName) {
    // An earlier day's line under the same company, name and number, long marked and sent; today's
    // file of that name was in place when its writer died, its marks not committed.
    sql("INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES ('ABC', 'gun.csv', 'dun', 1, true, "
        "'2026-03-05')");
    addLine("ABC", "gun.csv", "1;bugun", 1);
    addLine("ABC", "gun.csv", "2;bugun", 2);
    // Holds the first row only, so the comparison at the end can tell this leftover from a newly
    // written file.
    writeFile(exportDir + "gun.csv", header + "1;bugun\r\n");
    // Supplies the pid of a process that has ended. QProcess gives 0 once its process is finished,
    // and then 999999 is used in the record.
    QProcess dead;
    dead.start("true");
    dead.waitForFinished();
    const QString record = Station::shared().dir() + "/TervanVizedar/dosyayap.flag";
    QDir().mkpath(QFileInfo(record).absolutePath());
    // The record names row 1, and the marked row of 5 March has the same company, name and number.
    // Looking up those three alone would find a mark and take the dead writer's file for finished,
    // and today's rows would wait behind it.
    writeFile(
        record,
        QString("{\"pid\":%1,\"main\":\"%2\",\"copy\":\"%3\",\"firma\":\"ABC\",\"dosyaadi\":\"gun.csv\",\"sno\":1}")
            .arg(dead.processId() ? dead.processId() : 999999)
            .arg(exportDir + "gun.csv", copyDir + "gun.csv")
            .toUtf8());
    sql("UPDATE ftpparam SET dosyayap = true");
    TestAssistant t(Station::shared());
    EXPECT_TRUE(writerRun(*t.a));
    // Both of today's rows and not the earlier day's: the leftover was removed, and the file was
    // written afresh from unmarked rows.
    EXPECT_EQ(readAll(exportDir + "gun.csv"), Bytes{header + "1;bugun\r\n2;bugun\r\n"}) << "one complete file";
    const auto entries = readZip(exportDir + "gun.zip");
    ASSERT_TRUE(entries && entries->size() == 1);
    EXPECT_EQ(Bytes{entries->front().data}, Bytes{header + "1;bugun\r\n2;bugun\r\n"});
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE NOT drm"), "0");
    EXPECT_EQ(dosyayap(), "false");
}

TEST_F(Filedone, ADeadWritersFlagIsClearedWhenTheProgramOpens) {
    sql("UPDATE ftpparam SET dosyayap = true");
    const QString record = Station::shared().dir() + "/TervanVizedar/dosyayap.flag";
    QDir().mkpath(QFileInfo(record).absolutePath());
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QProcess dead;
    dead.start("true");
    dead.waitForFinished();
    // The record holds a pid and no paths, as there is no file to take back; the flag alone has to
    // be put right.
    f.write(QString("{\"pid\":%1}").arg(dead.processId() ? dead.processId() : 999999).toUtf8());
    // The record has to be on disk before the opening step reads it.
    f.close();
    TestAssistant t(Station::shared());
    // No run takes place here: opening the program is enough to clear the flag.
    filedoneOpening(t.a->context, t.a->tables);
    EXPECT_EQ(dosyayap(), "false");
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_EQ(t.a->context.lines().size(), 1);
}

TEST_F(Filedone, AShortWriteTakesTheFileAndItsCopyBackAndMarksNothing) {
    // 10,000 lines of about 60 bytes on a 64 KiB disk: the export folder, then the copy folder.
    for (const bool copyFull : {false, true}) {
        SCOPED_TRACE(copyFull ? "copy folder full" : "export folder full");
        // The first pass leaves kucuk.csv marked, so the rows are laid out anew for the second.
        sql("DELETE FROM ftpicerik");
        addLine("ABC", "kucuk.csv", "1;sığar", 1);
        // The row number doubles as the sno, so the rows of the large file have a fixed order.
        sql("INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) SELECT 'ABC', 'buyuk.csv', "
            "i || ';1;MUH;K;FIS;120.01.001;06.03.2026;06.03.2026;' || i || '.50;0.00;TL;', i, false, '2026-03-06' "
            "FROM generate_series(1, 10000) i");
        // Clears the first pass's copies and makes the folder again, since a disk can only be
        // mounted on an existing one.
        QDir(copyDir).removeRecursively();
        QDir().mkpath(copyDir);
        // Around 600,000 bytes meet 65,536, so the write fails part-way and not when the file is
        // opened.
        SmallDisk disk(copyFull ? copyDir : exportDir, "64k");
        if (!disk.mounted) GTEST_SKIP() << "mounting a small disk needs root";
        TestAssistant t(Station::shared());
        EXPECT_FALSE(writerRun(*t.a));
        // Holds in both passes: when only the copy folder is full, the complete export file has to
        // go as well.
        EXPECT_FALSE(QFileInfo::exists(exportDir + "buyuk.csv"));
        EXPECT_FALSE(QFileInfo::exists(exportDir + "buyuk.zip"));
        EXPECT_FALSE(QFileInfo::exists(copyDir + "buyuk.csv"));
        // Hidden files are listed too, so a temporary file under a dotted name would be found.
        EXPECT_EQ(QDir(disk.dir).entryList(QDir::Files | QDir::Hidden).filter("buyuk"), QStringList())
            << "no temporary left";
        // Limited to the large file, because the small one fits and may well be marked.
        EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE drm AND trim(dosyaadi) = 'buyuk.csv'"), "0");
        const QString path = (copyFull ? copyDir : exportDir) + "buyuk.csv";
        // The line names the path that ran out of room, which differs between the two passes.
        EXPECT_EQ(t.a->context.lines().filter("[ Entegre - 07/03/2026 ] " + path + " yazılamadı: ").size(), 1)
            << t.a->context.lines().join("\n").toStdString();
        EXPECT_EQ(t.a->context.lines().filter("buyuk.csv isimli entegrasyon dosyası oluşturuldu").size(), 0);
        EXPECT_EQ(dosyayap(), "false");
        EXPECT_EQ(t.a->integration.fileyap, 0);
    }
}

TEST_F(Filedone, TheExportFolderIsADriveCPathUnderTheRootOrRefused) {
    // Run in a working folder of its own, which must stay empty.
    TempDir work;
    const QString before = QDir::currentPath();
    // The working folder belongs to the whole process, so it is restored at the end. A relative
    // export path would be resolved against it, and a file written by mistake would show up there.
    QDir::setCurrent(work.path());
    // Where the C: path of the first case has to lead: the drive becomes the station's folder and
    // the rest of the path is kept.
    const QString mapped = Station::shared().dir() + "/TervanSQL/Entegre/export/";
    QDir(mapped).removeRecursively();
    QDir().mkpath(mapped);
    const struct {
        const char* folder;
        bool written;
    } cases[] = {
        {"C:\\TervanSQL\\Entegre\\export\\", true},
        {"", false},
        {"export\\", false},
        {"TervanSQL/Entegre/export/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        sql("DELETE FROM ftpicerik;");
        // The server takes backslashes in an ordinary literal as they are, so the drive path needs
        // no escaping.
        sql(QString("UPDATE ftpparam SET export = '%1'").arg(c.folder));
        addLine("ABC", "a1.csv", "1;a", 1);
        TestAssistant t(Station::shared());
        // A folder that is not a full path ends the run with an error instead of falling back on
        // some default place.
        EXPECT_EQ(writerRun(*t.a), c.written);
        EXPECT_EQ(QFileInfo::exists(mapped + "a1.csv"), c.written);
        EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE drm"), c.written ? "1" : "0");
        if (!c.written) {
            EXPECT_EQ(t.a->context.lines(),
                      QStringList({QString("[ Entegre - 07/03/2026 ] dışa aktarma klasörü (ftpparam.export) "
                                           "tam bir yol değil: \"%1\"; entegrasyon dosyaları yazılmadı.")
                                       .arg(QString(c.folder).trimmed())}));
            // Nor the empty-day file, once the lines are gone.
            sql("DELETE FROM ftpicerik;");
            // With no rows left an empty-day file could be due, but the folder is still refused.
            // The same assistant is used, so the line is not given again.
            EXPECT_FALSE(writerRun(*t.a));
            EXPECT_EQ(t.a->context.lines().size(), 1) << "one line per folder and day";
        }
        // The next case would otherwise find this file and fail its check that nothing was
        // written.
        QFile::remove(mapped + "a1.csv");
        QFile::remove(mapped + "a1.zip");
    }
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QDir::setCurrent(before);
}

// A system table that did not open at the start (its error was shown then) ends each run with its
// line: the job's own under its timer, the tick's under --run; the busy flags and timers are as
// before the run.
TEST_F(Filedone, ATableThatDidNotOpenEndsEachIntegrationRunWithItsLine) {
    addLine("ABC", "a1.csv", "1", 1);
    TestAssistant t(Station::shared());
    Assistant& a = *t.a;
    const struct {
        const char* job;
        // A pointer to the member lets one loop take away a different table for each job.
        std::unique_ptr<Adapter> SystemTables::*table;
        const char* tickLine; // the line the job's timer gives
    } cases[] = {
        {"filedone", &SystemTables::ftpparam, "[ Entegre - 07/03/2026 ] ftpparam tablosu açık değil."},
        {"export", &SystemTables::ftpparam, "[ FTP - 07/03/2026 ] ftpparam tablosu açık değil."},
        {"import", &SystemTables::ftpbilgi, nullptr},
    };
    // The transfer window spans the day, so the fake time of 07:30 lies inside it and the transfer
    // jobs are not kept back by the clock.
    sql("UPDATE ftpparam SET sunucu = '127.0.0.1', kullanici = 'k', exbastime = '00:00:00', exbittime = '23:59:59', "
        "import = '" +
        exportDir + "'");
    for (const auto& c : cases) {
        // Moving the adapter out leaves a null pointer in its place, the state of a table that did
        // not open. Nothing up to the move back leaves the loop, so the adapter is restored for
        // the next case.
        std::unique_ptr<Adapter> kept = std::move(a.tables.*c.table);
        a.timer(c.job).start(1000);
        const QString table = c.table == &SystemTables::ftpparam ? "ftpparam" : "ftpbilgi";
        // Started as under --run, the job reports failure, and the log line takes the form that
        // tickErrorLine gives.
        EXPECT_EQ(runJob(a, *findJob(c.job)), JobOutcome::Failed) << c.job;
        EXPECT_EQ(a.context.lines().last(), tickErrorLine(a.context, a.scheduler, table + " tablosu açık değil."))
            << c.job;
        // The jobs with a line of their own are also run through their timer's tick, where the
        // text opens with Entegre or FTP. The import job has none here and is skipped.
        if (c.tickLine) {
            findJob(c.job)->tick(a);
            EXPECT_EQ(a.context.lines().last(), c.tickLine) << c.job;
        }
        EXPECT_TRUE(a.timer(c.job).isActive()) << c.job;
        // One sum covers the three busy flags, so a job that raised its flag before noticing the
        // missing table would be caught.
        EXPECT_EQ(a.integration.fileyap + a.integration.expryd + a.integration.impryd, 0) << c.job;
        a.tables.*c.table = std::move(kept);
    }
    EXPECT_EQ(marks(), "a1.csv:1=false") << "nothing written meanwhile";
    EXPECT_FALSE(QFileInfo::exists(exportDir + "a1.csv"));
}
