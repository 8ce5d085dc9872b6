// One integration day as the program runs it: --run filedone, --run export and --run import on the
// station against a real FTP server, and the exit status when the server is gone.
#include "config/codepage.h"
#include "config/profilewriter.h"
#include "platform/owneronly.h"
#include "tests/support/ftpserver.h"
#include "tests/support/program.h"
#include "tests/support/qtprint.h"
#include "tests/support/station.h"
#include "tests/support/zipcheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// "<missing>" in place of an empty array, so a file that was never made does not pass for an empty
// one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The ASSERT returns from this helper only; the caller goes on even if the file could not be
// opened.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(bytes);
}

// The heading line of each csv. It is plain ASCII, so its bytes are the same in UTF-8 and in
// Windows-1254.
const QByteArray header = "satir_numarasi;yasal_defter;kaynak;kategori;fis_tipi;fis_numarasi;fis_aciklamasi;"
                          "evrak_no;statu;hesap;muhasebelesme_tarihi;islem_tarihi;borc;alacak;doviz_tipi;"
                          "hata_kodlari\r\n";

// Runs a statement on the shared station's database and gives psql's output as text; the checks
// below compare it directly.
QString sql(const QString& text) {
    return Station::shared().psql("tervansys", text);
}

} // namespace

TEST(IntegrationRun, ADayOfFilesGoesToTheServerAndItsAnswersComeBack) {
    Station& st = Station::shared();
    TempDir root, remote;
    FtpServer server(remote.path());
    // The files are a copy, so changes to the settings stay in this test. The database is the
    // shared station's own and is not copied.
    copyStationRoot(st.dir(), root.path());
    const QString ini = root.file("TervanVizedar/ruradiz.ini");
    // The port is known only once the server runs. The short timeouts keep the last part, where
    // the server is gone, from waiting long.
    for (const auto& [entry, value] : std::initializer_list<std::pair<const char*, QByteArray>>{
             {"port", QByteArray::number(server.port())}, {"connect_timeout", "3"}, {"stall_timeout", "3"}})
        ASSERT_TRUE(writeProfileValue(ini, "ftp", entry, value, makeOwnerOnly).has_value());
    // Both paths end in a slash because file names are appended to them directly, here and in the
    // checks.
    const QString exportDir = root.file("disari/"), importDir = root.file("iceri/");
    QDir().mkpath(exportDir);
    QDir().mkpath(importDir);
    // Rows of earlier tests would change the counts, so the three tables are emptied first. The
    // four content rows make three files: FA1.csv has two rows, sno 1 and 2, and the second is
    // inserted last.
    sql("DELETE FROM ftpicerik; DELETE FROM ftpbilgi; DELETE FROM ftpparam;"
        "INSERT INTO ftpparam (otomatikkod, sunucu, kullanici, sifre, export, import, dosyayap) VALUES (57, "
        "'127.0.0.1', '" +
        server.user() + "', '" + server.password() + "', '" + exportDir + "', '" + importDir +
        "', false);"
        "INSERT INTO ftpicerik (firma, dosyaadi, icerik, sno, drm, tarih) VALUES"
        " ('ABC', 'FA1.csv', '1;a;Şoför', 1, false, '2020-01-01'), ('XYZ', 'FX1.csv', '1;x', 1, false, '2020-01-01'),"
        " ('ABC', 'FA2.csv', '1;b', 1, false, '2020-01-01'), ('ABC', 'FA1.csv', '2;a', 2, false, '2020-01-01');");
    const QProcessEnvironment env = st.environment();
    // Each job is a process of its own with a limit of 120 seconds, so only the files and the
    // database carry the state from one step to the next.
    const auto run = [&](const char* job) { return runProgram({"--root", root.path(), "--run", job}, 120000, env); };

    ProgramRun r = run("filedone");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out) << qPrintable(r.err);
    EXPECT_EQ(r.out.count("isimli entegrasyon dosyası oluşturuldu"), 3) << qPrintable(r.out);
    // Rows follow sno, each ended by CRLF. In Windows-1254 Ş and ö take one byte each, so
    // "1;a;Şoför" is 9 bytes where UTF-8 would need 11.
    const QByteArray fa1 = header + toWindows1254Exact("1;a;Şoför").value() + "\r\n2;a\r\n";
    EXPECT_EQ(readAll(exportDir + "FA1.csv"), fa1);
    EXPECT_EQ(readAll(root.file("TervanSQL/Entegre/exports/FA1.csv")), fa1);
    EXPECT_EQ(sql("SELECT count(*) FROM ftpicerik WHERE NOT drm"), "0");
    EXPECT_EQ(sql("SELECT dosyayap::text FROM ftpparam"), "false");
    // The export empties the folder, so the archives' bytes are kept here to compare with what
    // arrives at the server.
    std::map<QString, QByteArray> archives;
    for (const char* name : {"FA1.zip", "FA2.zip", "FX1.zip"}) {
        archives[name] = readAll(exportDir + name);
        const auto entries = readZip(exportDir + name);
        ASSERT_TRUE(entries && entries->size() == 1) << name;
        EXPECT_EQ(entries->front().data, readAll(exportDir + QString(name).replace(".zip", ".csv")));
    }

    r = run("export");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out) << qPrintable(r.err);
    for (const auto& [name, bytes] : archives)
        EXPECT_EQ(readAll(remote.file(name)), bytes) << qPrintable(name);
    EXPECT_EQ(QDir(remote.path()).entryList(QDir::Files).size(), 3);
    // The csv files are cleared away along with the archives, though only the three archives
    // reached the server.
    EXPECT_TRUE(QDir(exportDir).entryList(QDir::Files).isEmpty());
    // Each archive sent leaves a row with its company and drm false, which means its answer is
    // still awaited.
    EXPECT_EQ(sql("SELECT string_agg(trim(firma) || ':' || gidendsy || ':' || drm::text, ' ' ORDER BY gidendsy) FROM "
                  "ftpbilgi"),
              "ABC:FA1.zip:false ABC:FA2.zip:false XYZ:FX1.zip:false");
    EXPECT_FALSE(r.out.contains(server.password()) || r.err.contains(server.password()));

    // Answers for two of the three.
    writeFile(remote.file("SA1.zip"), "answer a1");
    // The answer's name is the sent one with S for F: SX1.zip belongs to FX1.zip. FA2.zip gets
    // none and must stay open.
    writeFile(remote.file("SX1.zip"), "answer x1");
    r = run("import");
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out) << qPrintable(r.err);
    EXPECT_EQ(readAll(importDir + "SA1.zip"), QByteArray("answer a1"));
    EXPECT_EQ(readAll(importDir + "SX1.zip"), QByteArray("answer x1"));
    // coalesce is needed for FA2, which has no answer: joining a null makes the whole string null,
    // and string_agg would leave the row out without a word.
    EXPECT_EQ(sql("SELECT string_agg(gidendsy || ':' || drm::text || ':' || coalesce(gelendsy, ''), ' ' ORDER BY "
                  "gidendsy) FROM ftpbilgi"),
              "FA1.zip:true:SA1.zip FA2.zip:false: FX1.zip:true:SX1.zip");

    // The server gone: each pass says so and ends with an error status; nothing moves.
    writeFile(exportDir + "FA9.zip", "PK");
    server.stop();
    for (const char* job : {"export", "import"}) {
        r = run(job);
        EXPECT_EQ(r.exitCode, 3) << job << qPrintable(r.out) << qPrintable(r.err);
        EXPECT_TRUE(r.out.contains("FTP bağlantısı başarısız !")) << job << qPrintable(r.out);
    }
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files), QStringList({"FA9.zip"}));
    // The one open row is still FA2.zip. FA9.zip was not sent, so it must not have been recorded
    // as sent.
    EXPECT_EQ(sql("SELECT count(*) FROM ftpbilgi WHERE NOT drm"), "1");
}
