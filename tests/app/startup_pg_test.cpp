// The program's start-up refusals, run as the real program against the station.
#include "config/codepage.h"
#include "tests/support/program.h"
#include "tests/support/station.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
void writeIni(const QString& root, const QByteArray& text) {
    QDir().mkpath(root + "/TervanSQL");
    QFile f(root + "/TervanSQL/giris.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

TEST(Startup, RunsAJobOnTheStation) {
    Station& s = Station::shared();
    const ProgramRun r = runProgram({"--root", s.dir(), "--run", "duzenle"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST(Startup, Refusals) {
    Station& s = Station::shared();
    const Credentials good = s.credentials();
    const QByteArray server = good.srv.toUtf8();

    struct Case {
        const char* what;
        std::function<void(const QString&)> prepare;
        const char* message;
    } cases[] = {
        {"no settings file", [](const QString&) {},
         "KONTROL: Bağlantı ayarlarını yapılmamış. Lütfen önce bağlantı ayarlarını yapınız."},
        {"not the database server",
         [&](const QString& root) {
             copyStationRoot(s.dir(), root);
             QFile::remove(root + "/TervanSQL/Database/tervansys.mdf");
         },
         "Dikkat !!!: Ruradiz programı sadece veritabanı sunucusunda çalışır !"},
        {"wrong password",
         [&](const QString& root) {
             copyStationRoot(s.dir(), root);
             writeIni(root, "[cs]\r\nserver=" + server + "\r\nuser=sa\r\npassword=" + toWindows1254("wrong").toHex() + "\r\n");
         },
         "Hata Uyarısı: Error No ("},
        {"malformed password",
         [&](const QString& root) {
             copyStationRoot(s.dir(), root);
             writeIni(root, "[cs]\r\nserver=" + server + "\r\nuser=sa\r\npassword=ABC\r\n");
         },
         "password"},
    };
    for (const auto& c : cases) {
        TempDir root;
        c.prepare(root.path());
        const ProgramRun r = runProgram({"--root", root.path(), "--run", "duzenle"});
        EXPECT_EQ(r.exitCode, 1) << c.what;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.what << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(good.pas)) << c.what;
    }
}

TEST(Startup, NoServerEntrySkipsTheDataFileTest) {
    Station& s = Station::shared();
    TempDir root;
    copyStationRoot(s.dir(), root.path());
    QFile::remove(root.path() + "/TervanSQL/Database/tervansys.mdf");
    writeIni(root.path(), "[cs]\r\nuser=sa\r\n");
    const ProgramRun r = runProgram({"--root", root.path(), "--run", "duzenle"});
    // The connection is attempted with an empty server and refused by the client library.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Hata Uyarısı: Error No (")) << r.err.toStdString();
}

TEST(Startup, UsageErrors) {
    EXPECT_EQ(runProgram({"--run", "nosuchjob"}).exitCode, 2);
    EXPECT_EQ(runProgram({"--bogus"}).exitCode, 2);
    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--run"));
}
