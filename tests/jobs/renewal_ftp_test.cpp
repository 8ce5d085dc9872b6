// The renewal against a real FTP update server, with files signed by a key pair made here.
#include "jobs/assistant.h"
#include "jobs/jobtable.h"
#include "jobs/renewal/exyenile.h"
#include "jobs/renewal/install.h"
#include "jobs/renewal/mainproduct.h"
#include "jobs/renewal/staging.h"
#include "platform/signature.h"
#include "tests/support/filebytes.h"
#include "tests/support/ftpserver.h"
#include "tests/support/smalldisk.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <xcb/xcb.h>

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {
// The tests rely on this fixture reading as build 123: TERVAN_123.ex then counts as the installed
// build, and TERVAN_124.ex or TERVAN_122.ex as another.
QByteArray installedProgram() {
    return readFile(QStringLiteral(RURADIZ_PE_FIXTURES "/tervan64.exe"));
}

const QString upToDate = QStringLiteral("TERVAN versiyonu güncel...");
const QString renewed = QStringLiteral("TERVAN versiyon yenilemesi yapılmıştır..!\r\n"
                                       "TERVAN kullanıcılarını sistemden çıkarıp programı çalıştırınız...!");
const QString running =
    QStringLiteral("TERVAN (Zezeroroz Evizere Diridiz) şuan çalışıyor..!Lütfen programı kapatınız...!");
const QString checking = QStringLiteral("Uzak sunucudan dosya kontrol işlemleri yapılıyor..!  Lütfen Bekleyiniz..");
const QString checked = QStringLiteral("Uzak sunucudan dosya kontrol işlemleri yapıldı..!");

// How offer() signs a file: with the key whose public half is in the settings, not at all, with a
// key of another pair, or correctly but with a byte added to the file afterwards.
enum class Signed { Good, None, OtherKey, Altered };

// A top-level window with a UTF-8 title, as the main product's login window has.
class TitledWindow {
public:
    TitledWindow(const QString& display, const QString& title) {
        c = xcb_connect(display.toLatin1().constData(), nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        // Interning returns a cookie, and the reply call waits for the answer. The reply is
        // allocated by xcb and must be freed by the caller, so the atom is copied out first.
        auto atom = [&](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
            const xcb_atom_t a = r->atom;
            free(r);
            return a;
        };
        // The property holds 8-bit units, so its length is counted in UTF-8 bytes: "Tervan Giriş"
        // has 12 characters but 13 bytes, and the character count would cut the title.
        const QByteArray name = title.toUtf8();
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, name.size(),
                            name.constData());
        xcb_map_window(c, w);
        xcb_flush(c);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // round trip: the window exists now
    }
    // Closing the connection makes the X server destroy the window, so the product stops counting
    // as running when the object leaves its scope.
    ~TitledWindow() { xcb_disconnect(c); }

private:
    xcb_connection_t* c;
};

// Each test gets its own installation under root, an FTP server over remote and a fresh key pair.
// A file goes from offer() into the remote folder, is fetched by exyenile into TervanSQL/Database,
// and from there a program is put in place in TervanSQL. The prompter records what the user would
// see.
class Renewal : public ::testing::Test {
protected:
    void SetUp() override {
        // Not running unless a test opens the product's window on a display of its own.
        display = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        server = std::make_unique<FtpServer>(remote.path());
        std::tie(publicKey, secretKey) = signature::newKeyPair();
        InstallSettings install;
        install.update.host = QStringLiteral("127.0.0.1");
        install.update.port = QString::number(server->port());
        install.update.user = server->user();
        install.update.password = server->password();
        install.renewalKey = publicKey;
        a = std::make_unique<Assistant>(Paths(root.path()), install, prompter, clock);
        writeFile(installed("TERVAN.exe"), installedProgram());
        // This stub carries no version resource, so the build compared in these tests can come
        // only from TERVAN.exe.
        writeFile(installed("TERVANSYS.exe"), "MZ kurulu sistem yöneticisi");
        QDir().mkpath(root.file("TervanSQL/Database"));
    }
    void TearDown() override {
        if (!display.isEmpty()) qputenv("DISPLAY", display);
    }

    // What the exeyenileme timer runs.
    void tick() {
        // Looks the job up in the job table, so the tests also cover its name and timer. A failed
        // ASSERT leaves only this helper, not the calling test.
        const Job* job = findJob("exeyenileme");
        ASSERT_TRUE(job && job->timer == "exeyenileme" && job->tick);
        job->tick(*a);
    }

    QString installed(const QString& name) const { return root.file("TervanSQL/" + name); }
    // Staging renames: the part from the underscore on is dropped and .exe appended, so
    // TERVAN_124.ex waits as TERVAN.exe. A name without an underscore just gets .exe, as
    // README.ex.exe. The signature waits beside the file under its staged name plus .sig.
    QString staged(const QString& name) const { return root.file("TervanSQL/Database/" + name); }
    QString offered(const QString& name) const { return remote.file("Tervan/TERVAN/" + name); }

    QByteArray offer(const QString& name, Signed how = Signed::Good) {
        // The name inside makes files of different names differ, and the 70000 bytes of padding
        // make each larger than the 40k disk of the full-disk test.
        QByteArray bytes = "MZ yeni " + name.toUtf8() + QByteArray(70000, 'y');
        writeFile(offered(name), bytes);
        if (how == Signed::None) return bytes;
        const QByteArray key = how == Signed::OtherKey ? signature::newKeyPair().second : secretKey;
        // The offered name is signed along with the bytes, so a signature cannot be carried over
        // to another file name.
        writeFile(offered(name + ".sig"), signature::sign(key, name, bytes));
        // Written over after signing. The returned bytes are the signed ones, not what the server
        // now offers.
        if (how == Signed::Altered) writeFile(offered(name), bytes + "!");
        return bytes;
    }

    // What the staging folder holds (the system database's data file is not the renewal's).
    QStringList stagedFiles() const {
        // Hidden files are included so that a leftover temporary file would show, and the sort
        // makes the list comparable.
        QStringList files = QDir(root.file("TervanSQL/Database")).entryList(QDir::Files | QDir::Hidden);
        files.sort();
        return files;
    }

    QStringList messages() const {
        QStringList out;
        for (const auto& s : prompter.shown)
            if (!s.isNotice) out << s.text;
        return out;
    }
    QStringList notices() const {
        QStringList out;
        for (const auto& s : prompter.shown)
            if (s.isNotice) out << s.text;
        return out;
    }

    QByteArray display;
    // Members are destroyed from the bottom up: the assistant goes before the prompter and clock
    // it was given, and the server before the folder it serves.
    TempDir root, remote;
    std::unique_ptr<FtpServer> server;
    QByteArray publicKey, secretKey;
    RecordingPrompter prompter;
    FakeClock clock;
    std::unique_ptr<Assistant> a;
};
} // namespace

TEST_F(Renewal, SameBuildDownloadsNothingAndSaysUpToDateOnlyWhenMessagesAreShown) {
    offer("TERVAN_123.ex");
    offer("TERVANSYS_123.ex");
    // The last argument is _mesajgoster: 0 lets the up-to-date message through and 1 holds it
    // back.
    EXPECT_TRUE(exyenile(a->context, a->running, 0));
    EXPECT_EQ(messages(), QStringList{upToDate});
    EXPECT_EQ(prompter.shown.back().seconds, 0.05);
    const auto info = std::find_if(prompter.shown.begin(), prompter.shown.end(), [](auto& s) { return !s.isNotice; });
    EXPECT_EQ(info->icon, Prompter::Icon::Information);
    EXPECT_EQ(info->title, QString());
    EXPECT_EQ(notices(), QStringList({checking, checked}));
    EXPECT_EQ(stagedFiles(), QStringList());

    prompter.shown.clear();
    EXPECT_TRUE(exyenile(a->context, a->running, 1));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());

    // A program staged earlier and still waiting is installed all the same, and the renewed
    // message is shown whatever _mesajgoster is.
    const QByteArray waiting = "MZ bekleyen sistem yöneticisi";
    writeFile(staged("TERVANSYS.exe"), waiting);
    // The signature is stored with the offered name TERVANSYS_123.ex, because that name was signed
    // and the staged name TERVANSYS.exe would not verify.
    ASSERT_TRUE(staging::writeSignature(staged("TERVANSYS.exe"),
                                        signature::sign(secretKey, "TERVANSYS_123.ex", waiting), "TERVANSYS_123.ex"));
    prompter.shown.clear();
    EXPECT_TRUE(exyenile(a->context, a->running, 1));
    EXPECT_EQ(messages(), QStringList{renewed});
    EXPECT_EQ(readFile(installed("TERVANSYS.exe")), waiting);
    EXPECT_EQ(stagedFiles(), QStringList());
}

TEST_F(Renewal, AnyOtherBuildDownloadsEveryFileAndInstallsBothPrograms) {
    // The build is compared for being different, not newer, so 122 over an installed 123 is
    // renewed too.
    for (const char* newer : {"TERVAN_124.ex", "TERVAN_122.ex"}) {
        SCOPED_TRACE(newer);
        // Otherwise the first round's TERVAN_124.ex would still be offered beside TERVAN_122.ex.
        QDir(remote.file("Tervan")).removeRecursively();
        // The renewed TERVAN.exe must still read as build 123, so the test's second round compares alike.
        const QByteArray sysBytes = offer("TERVANSYS_123.ex");
        const QByteArray readme = offer("README.ex");
        writeFile(offered("eski_1.ex/TERVAN_1.ex"), "a folder is no offered file");
        const QByteArray oldSys = readFile(installed("TERVANSYS.exe"));
        // Bytes after the end of the executable leave its version readable but make the file
        // differ from the installed one.
        const QByteArray tervanBytes = installedProgram() + "yeni";
        writeFile(offered(newer), tervanBytes);
        writeFile(offered(QString(newer) + ".sig"), signature::sign(secretKey, newer, tervanBytes));
        writeFile(installed("TERVAN.exe"), installedProgram());
        prompter.shown.clear();

        EXPECT_TRUE(exyenile(a->context, a->running, 0));
        EXPECT_EQ(messages(), QStringList{renewed});
        EXPECT_EQ(prompter.shown.front().title, QString());
        EXPECT_EQ(readFile(installed("TERVAN.exe")), tervanBytes);
        EXPECT_EQ(readFile(installed("TERVANSYS.exe")), sysBytes);
        EXPECT_EQ(readFile(installed("TERVAN.exe.eski")), installedProgram());
        EXPECT_EQ(readFile(installed("TERVANSYS.exe.eski")), oldSys);
        // The file without "_" came along and stays staged, never installed.
        EXPECT_EQ(stagedFiles(), QStringList({"README.ex.exe", "README.ex.exe.sig"}));
        EXPECT_EQ(readFile(staged("README.ex.exe")), readme);
        EXPECT_FALSE(QFile::exists(installed("README.ex.exe")));
    }
}

TEST_F(Renewal, UnsignedAlteredOtherKeyAndBorrowedSignaturesAreNeverInstalled) {
    const QByteArray oldSys = readFile(installed("TERVANSYS.exe"));
    struct Case {
        const char* what;
        Signed tervan;
        Signed sys;
    } cases[] = {
        {"altered and unsigned", Signed::Altered, Signed::None},
        {"other key", Signed::OtherKey, Signed::OtherKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(remote.file("Tervan")).removeRecursively();
        prompter.shown.clear();
        offer("TERVAN_124.ex", c.tervan);
        offer("TERVANSYS_124.ex", c.sys);
        offer("README.ex");
        EXPECT_FALSE(exyenile(a->context, a->running, 0));
        EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());
        EXPECT_EQ(readFile(installed("TERVANSYS.exe")), oldSys);
        // No backup exists because verification comes before the installed program is touched.
        EXPECT_FALSE(QFile::exists(installed("TERVAN.exe.eski")));
        EXPECT_EQ(stagedFiles(), QStringList({"README.ex.exe", "README.ex.exe.sig"}));
        const QStringList m = messages();
        ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
        // Messages name the Windows path C:\TervanSQL, though the test's files lie under a
        // temporary root.
        EXPECT_TRUE(m[0].startsWith("C:\\TervanSQL\\Database\\TERVAN.exe doğrulanamadı")) << qPrintable(m[0]);
        EXPECT_TRUE(m[1].startsWith("C:\\TervanSQL\\Database\\TERVANSYS.exe doğrulanamadı")) << qPrintable(m[1]);
        EXPECT_EQ(prompter.shown[1].title, QStringLiteral("Dikkat.!"));
    }

    // The system manager's real file and signature offered as the main program.
    QDir(remote.file("Tervan")).removeRecursively();
    prompter.shown.clear();
    const QByteArray sys = offer("TERVANSYS_124.ex");
    writeFile(offered("TERVAN_124.ex"), sys);
    // Bytes, key and signature all fit; the name in the signature is the sole mismatch. The main
    // program is refused, and the system manager, under its own name, is installed.
    QFile::copy(offered("TERVANSYS_124.ex.sig"), offered("TERVAN_124.ex.sig"));
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());
    EXPECT_EQ(readFile(installed("TERVANSYS.exe")), sys) << "its own file is fine";
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(Renewal, StagedFilesAreVerifiedAgainAtEveryInstallationStep) {
    offer("TERVAN_124.ex");
    offer("TERVANSYS_124.ex");
    {
        XDisplay x;
        ASSERT_FALSE(x.name().isEmpty());
        qputenv("DISPLAY", x.name().toLatin1());
        // While a window with this title is open the product counts as running: exyenile
        // downloads, returns true and leaves both programs staged with their signatures.
        TitledWindow login(x.name(), QStringLiteral("Tervan Giriş"));
        EXPECT_TRUE(exyenile(a->context, a->running, 0));
        EXPECT_EQ(messages(), QStringList{running});
        EXPECT_EQ(prompter.shown[1].title, QStringLiteral("Dikkat.!"));
        EXPECT_EQ(stagedFiles(), QStringList({"TERVAN.exe", "TERVAN.exe.sig", "TERVANSYS.exe", "TERVANSYS.exe.sig"}));
        prompter.shown.clear();
        tick();
        EXPECT_EQ(prompter.shown.size(), 0u) << "the timer shows nothing while the product runs";
        EXPECT_TRUE(exyenile(a->context, a->running, 1));
        EXPECT_EQ(messages(), QStringList()) << "no running warning without messages";
        qunsetenv("DISPLAY");
    }
    // Changed while it waited: the staged main program no longer matches its signature.
    writeFile(staged("TERVAN.exe"), readFile(staged("TERVAN.exe")) + "x");
    prompter.shown.clear();
    // The window is closed now, so this tick installs. The download had been accepted, so only a
    // check at installation can catch the change; the changed file is removed from staging and the
    // other program still goes in.
    tick();
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
    EXPECT_TRUE(m[0].startsWith("C:\\TervanSQL\\Database\\TERVAN.exe doğrulanamadı"));
    EXPECT_EQ(m[1], renewed);
    EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());
    EXPECT_EQ(readFile(installed("TERVANSYS.exe")), readFile(offered("TERVANSYS_124.ex")));
    EXPECT_EQ(stagedFiles(), QStringList());
}

TEST_F(Renewal, AProgramThatCannotBePutInPlaceStaysStagedAndTheInstalledOneIntact) {
    offer("TERVAN_124.ex");
    offer("TERVANSYS_124.ex");
    // Only the installed TERVAN.exe loses its write permission, so one program fails and the other
    // is still installed.
    QFile::setPermissions(installed("TERVAN.exe"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());
    EXPECT_EQ(readFile(installed("TERVANSYS.exe")), readFile(offered("TERVANSYS_124.ex")));
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
    EXPECT_TRUE(m[0].startsWith("C:\\TervanSQL\\TERVAN.exe kurulamadı")) << qPrintable(m[0]);
    EXPECT_EQ(m[1], renewed);
    // Unlike a file that fails verification, which is removed, one that cannot be written stays
    // staged with its signature for another try.
    EXPECT_EQ(stagedFiles(), QStringList({"TERVAN.exe", "TERVAN.exe.sig"}));

    // Once it can be written, the next tick installs what waited.
    QFile::setPermissions(installed("TERVAN.exe"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    prompter.shown.clear();
    EXPECT_TRUE(findJob("exeyenileme")->run(*a).ran());
    EXPECT_EQ(messages(), QStringList{renewed});
    EXPECT_EQ(readFile(installed("TERVAN.exe")), readFile(offered("TERVAN_124.ex")));
    EXPECT_EQ(stagedFiles(), QStringList());
}

// The programs' folder on a small file system of its own: full, then read-only.
TEST_F(Renewal, AFullDiskOrReadOnlyFolderLeavesTheInstalledProgramsByteForByte) {
    // Read before mounting, because the mount hides the files SetUp wrote; they are written again
    // onto the small disk below.
    const QByteArray sys = readFile(installed("TERVANSYS.exe"));
    SmallDisk disk(root.file("TervanSQL"), "40k");
    ASSERT_TRUE(disk.mounted) << "mounting a small tmpfs needs root";
    writeFile(installed("TERVAN.exe"), installedProgram());
    writeFile(installed("TERVANSYS.exe"), sys);
    // Staging gets a disk of its own with room for both downloads, so that the failure falls in
    // the installation: a new program of over 70000 bytes does not fit into 40k. It lies inside
    // the first mount and so must come after it.
    SmallDisk stage(root.file("TervanSQL/Database"), "8m");
    ASSERT_TRUE(stage.mounted);
    offer("TERVAN_124.ex");
    offer("TERVANSYS_124.ex");
    const QStringList waiting = {"TERVAN.exe", "TERVAN.exe.sig", "TERVANSYS.exe", "TERVANSYS.exe.sig"};
    // Holds after both failures: same program bytes, no extra entry even hidden, all four staged
    // files waiting, and one message per program. The ASSERT inside returns from the lambda only.
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram()) << what;
        EXPECT_EQ(readFile(installed("TERVANSYS.exe")), sys) << what;
        EXPECT_EQ(QDir(root.file("TervanSQL")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"Database", "TERVAN.exe", "TERVANSYS.exe"}))
            << what << ": no copy or backup left behind";
        EXPECT_EQ(stagedFiles(), waiting) << what;
        const QStringList m = messages();
        ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
        EXPECT_TRUE(m[0].startsWith("C:\\TervanSQL\\TERVAN.exe kurulamadı")) << qPrintable(m[0]);
        EXPECT_TRUE(m[1].startsWith("C:\\TervanSQL\\TERVANSYS.exe kurulamadı")) << qPrintable(m[1]);
    };
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    unchanged("full disk");

    ASSERT_TRUE(disk.readOnly());
    prompter.shown.clear();
    tick();
    unchanged("read-only folder");
}

TEST_F(Renewal, NoServerNoFolderNoOfferAndNoVersionEndQuietlyWithNothingStaged) {
    offer("TERVAN_124.ex");
    server->stop();
    EXPECT_FALSE(exyenile(a->context, a->running, 0, FtpKit::Timeouts{3, 3}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Ftp sunucusuna bağlantı kurulamıyor..!"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Uyarı"));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Exclamation);
    server->start();

    // The product name of the installed program names the folder; another name finds none.
    QDir().rename(remote.file("Tervan/TERVAN"), remote.file("Tervan/BASKA"));
    prompter.shown.clear();
    // A missing folder makes the renewal fail, while an existing folder with nothing to offer,
    // tested next, returns true. Neither shows a message.
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(notices(), QStringList({checking, checked}));

    QDir().rename(remote.file("Tervan/BASKA"), remote.file("Tervan/TERVAN"));
    // Only the .sig file and a .zip remain in the folder; names not ending in .ex are not offers.
    QFile::rename(offered("TERVAN_124.ex"), offered("TERVAN_124.zip"));
    prompter.shown.clear();
    EXPECT_TRUE(exyenile(a->context, a->running, 0)) << "nothing offered is no error";
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(notices(), QStringList({checking, checked}));
    // Offered again, so that the empty staging folder below shows that the unreadable version
    // stopped the download.
    QFile::rename(offered("TERVAN_124.zip"), offered("TERVAN_124.ex"));

    // The casts give both elements one type; a string literal and a bare nullptr would not deduce
    // the list. The null entry stands for no TERVAN.exe at all.
    for (const char* program : {static_cast<const char*>("noversion64.exe"), static_cast<const char*>(nullptr)}) {
        QFile::remove(installed("TERVAN.exe"));
        if (program) QFile::copy(QStringLiteral(RURADIZ_PE_FIXTURES "/") + program, installed("TERVAN.exe"));
        prompter.shown.clear();
        EXPECT_FALSE(exyenile(a->context, a->running, 0));
        const QStringList m = messages();
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].startsWith("C:\\TervanSQL\\TERVAN.exe sürüm bilgisi okunamadı")) << qPrintable(m[0]);
        EXPECT_EQ(notices(), QStringList({checking, checked}));
        EXPECT_EQ(stagedFiles(), QStringList());
    }
}

TEST_F(Renewal, HostileRemoteNamesAreNotFetchedAndNoKeyFetchesNothing) {
    offer("TERVAN_124.ex");
    // On Linux a backslash is an ordinary character, so this is one file in the folder, while
    // Windows would read the name as a path two levels up. Its signature is valid, so the name
    // alone is the reason to refuse it.
    writeFile(offered("..\\..\\TERVAN_124.ex"), "MZ kötü");
    writeFile(offered("..\\..\\TERVAN_124.ex.sig"), signature::sign(secretKey, "..\\..\\TERVAN_124.ex", "MZ kötü"));
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
    EXPECT_EQ(m[0], QStringLiteral("Güvenli olmayan uzak dosya adları alınmadı: ..\\..\\TERVAN_124.ex"));
    EXPECT_EQ(m[1], renewed);
    EXPECT_EQ(readFile(installed("TERVAN.exe")), readFile(offered("TERVAN_124.ex")));
    EXPECT_FALSE(QFile::exists(root.file("TERVAN.exe")));
    EXPECT_FALSE(QFile::exists(root.file("TervanSQL/TERVAN.exe.exe")));

    writeFile(installed("TERVAN.exe"), installedProgram());
    // Without a key nothing could be verified, so nothing is fetched, although a new build with a
    // good signature is offered.
    a->context.install.renewalKey.clear();
    offer("TERVAN_125.ex");
    prompter.shown.clear();
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    EXPECT_EQ(messages(), QStringList("Yenileme için yayıncı anahtarı ayarlı değil. Yenileme yapılmadı."));
    EXPECT_EQ(stagedFiles(), QStringList());
}

TEST(MainProduct, EitherWindowTitleCountsAsRunning) {
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty());
    const QByteArray before = qgetenv("DISPLAY");
    qputenv("DISPLAY", x.name().toLatin1());
    EXPECT_FALSE(mainProductRunning());
    for (const char* title : {"TERVAN ( Zezeroroz Evizere Diridiz )", "Tervan Giriş"}) {
        TitledWindow w(x.name(), QString::fromUtf8(title));
        EXPECT_TRUE(mainProductRunning()) << title;
    }
    {
        TitledWindow near(x.name(), QStringLiteral("Tervan Giriş "));
        EXPECT_FALSE(mainProductRunning()) << "exact titles only";
    }
    // qgetenv returns an empty value for an unset variable too, so an empty one is unset again
    // instead of being left defined.
    qputenv("DISPLAY", before);
    if (before.isEmpty()) qunsetenv("DISPLAY");
}

// A message box runs a nested event loop in which the fifteen-minute timer may fire.
TEST_F(Renewal, TheTimerDoesNotInstallInsideTheRenewalsOwnInstallation) {
    // Runs the hook from within message(), in place of the event loop of a real message box.
    struct Nesting : RecordingPrompter {
        std::function<void()> during;
        Answer message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                       Answer defaultAnswer) override {
            const Answer a = RecordingPrompter::message(text, title, icon, buttons, defaultAnswer);
            // exchange empties the hook before the call, so a message shown from inside it does
            // not start it again.
            if (during) std::exchange(during, nullptr)();
            return a;
        }
    } nesting;
    Assistant b(a->context.paths, a->context.install, nesting, clock);
    // The missing signature brings up a message in the middle of the renewal, which is where the
    // hook fires.
    offer("TERVAN_124.ex", Signed::None);
    offer("TERVANSYS_124.ex");
    // Starts as true so that a hook that never ran fails the test as well.
    bool tickRan = true;
    nesting.during = [&] {
        const Job* job = findJob("exeyenileme");
        // Uses the same running record as the exyenile call below, in which the renewal is already
        // under way, so runGuarded refuses and returns false.
        tickRan = runGuarded(b.running, job->name, [&] { job->tick(b); });
    };
    EXPECT_FALSE(exyenile(b.context, b.running, 0));
    EXPECT_FALSE(tickRan);
    QStringList m;
    for (const auto& s : nesting.shown)
        if (!s.isNotice) m << s.text;
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
    EXPECT_EQ(m[1], renewed);
    EXPECT_EQ(readFile(installed("TERVANSYS.exe")), readFile(offered("TERVANSYS_124.ex")));
}

// A hostile or careless server: whatever the installation step never examines is verified on
// arrival, so nothing that is not the vendor's stays beside the system database.
TEST_F(Renewal, OfferedFilesThatFailVerificationAreRemovedOnArrival) {
    offer("TERVAN_124.ex");
    const QByteArray readme = offer("README.ex");
    // EK_1.ex would wait as EK.exe, which is neither of the two installed programs, so no later
    // check would see it.
    offer("EK_1.ex", Signed::None);
    offer("EK2_1.ex", Signed::Altered);
    offer("EK3_1.ex", Signed::OtherKey);
    // A valid signature of another offered file.
    writeFile(offered("EK4_1.ex"), readFile(offered("README.ex")));
    QFile::copy(offered("README.ex.sig"), offered("EK4_1.ex.sig"));

    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    EXPECT_EQ(readFile(installed("TERVAN.exe")), readFile(offered("TERVAN_124.ex")));
    EXPECT_EQ(stagedFiles(), QStringList({"README.ex.exe", "README.ex.exe.sig"}));
    EXPECT_EQ(readFile(staged("README.ex.exe")), readme);
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 2) << qPrintable(m.join('\n'));
    EXPECT_TRUE(m[0].startsWith("Doğrulanamayan dosyalar silindi: ")) << qPrintable(m[0]);
    // One message lists the refused files with the reason: imza yok for a missing .sig, imza
    // geçersiz for one that does not match, including the one borrowed from README.ex.
    for (const char* name :
         {"EK_1.ex (imza yok)", "EK2_1.ex (imza geçersiz)", "EK3_1.ex (imza geçersiz)", "EK4_1.ex (imza geçersiz)"})
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(name))) << name << qPrintable(m[0]);
    EXPECT_EQ(m[1], renewed);
}

// The server killed in the middle of a download: the renewal says what was not fetched and why,
// never that the version is current, and leaves nothing half-fetched.
TEST_F(Renewal, AServerDyingMidDownloadIsAFailedRenewalNotACurrentVersion) {
    const QByteArray big = "MZ" + QByteArray(3 * 1024 * 1024, 'b');
    for (const char* name : {"TERVAN_124.ex", "TERVANSYS_124.ex"}) {
        writeFile(offered(name), big);
        writeFile(offered(QString(name) + ".sig"), signature::sign(secretKey, name, big));
    }
    server->stop();
    // The rate limit stretches the 3 MiB download so that the kill lands in the middle of it.
    server->setRate(1024 * 1024);
    server->start();
    const qint64 pid = server->pid();
    std::thread killer([&] {
        const auto begun = [&] {
            return QFileInfo(staged("TERVAN.exe.part")).size() + QFileInfo(staged("TERVANSYS.exe.part")).size() >
                   100000;
        };
        // Waits for more than 100000 bytes in the .part files, so a download is truly under way.
        // The loop is bounded to 20000 waits of a millisecond, some 20 seconds, so join() returns
        // even if no download begins.
        for (int i = 0; i < 20000 && !begun(); ++i)
            QThread::msleep(1);
        ::kill(pid_t(pid), SIGKILL);
    });
    EXPECT_FALSE(exyenile(a->context, a->running, 0, FtpKit::Timeouts{3, 3}));
    // Joined before the first ASSERT, which could return early; destroying a joinable thread ends
    // the process.
    killer.join();
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 1) << qPrintable(m.join('\n'));
    EXPECT_TRUE(m[0].startsWith("Uzak sunucudan alınamayan dosyalar: ")) << qPrintable(m[0]);
    EXPECT_TRUE(m[0].contains("TERVAN_124.ex (") && m[0].contains("TERVANSYS_124.ex (")) << qPrintable(m[0]);
    EXPECT_EQ(notices(), QStringList({checking, checked}));
    EXPECT_EQ(stagedFiles(), QStringList());
    EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());
}

// A staging folder with room for the program but not for its signature: the download failed;
// the vendor's file is not reported as one that fails verification.
TEST_F(Renewal, ASignatureThatCannotBeStoredIsAFailedDownload) {
    SmallDisk stage(root.file("TervanSQL/Database"), "100k");
    ASSERT_TRUE(stage.mounted) << "mounting a small tmpfs needs root";
    // 2 + 102398 = 102400 bytes, exactly the 100k of the disk, so nothing is left for the .sig
    // file.
    const QByteArray fills = "MZ" + QByteArray(100 * 1024 - 2, 'd');
    writeFile(offered("TERVAN_124.ex"), fills);
    writeFile(offered("TERVAN_124.ex.sig"), signature::sign(secretKey, "TERVAN_124.ex", fills));
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    const QStringList m = messages();
    ASSERT_EQ(m.size(), 1) << qPrintable(m.join('\n'));
    EXPECT_TRUE(m[0].startsWith("Uzak sunucudan alınamayan dosyalar: TERVAN_124.ex (imza kaydedilemedi: "))
        << qPrintable(m[0]);
    // The program arrived whole but is removed too, since without its signature it could not be
    // installed.
    EXPECT_EQ(stagedFiles(), QStringList());
    EXPECT_EQ(readFile(installed("TERVAN.exe")), installedProgram());
}

// The update server's own limits from the installation settings: a trickle ends within them.
TEST_F(Renewal, ATricklingUpdateServerEndsByItsOwnLimits) {
    offer("TERVAN_124.ex");
    server->stop();
    server->setTrickle(50, 60);
    server->start();
    a->context.install.update.port = QString::number(server->port());
    a->context.install.update.connectTimeout = 3;
    a->context.install.update.stallTimeout = 2;
    a->context.install.update.minRate = 1024;
    QElapsedTimer clock;
    clock.start();
    // No Timeouts argument here, unlike in the tests with a stopped or killed server, so the
    // limits set in install.update apply.
    EXPECT_FALSE(exyenile(a->context, a->running, 0));
    EXPECT_LT(clock.elapsed(), 20000) << "not the fixed 60 s, nor the server's own end";
    EXPECT_EQ(stagedFiles(), QStringList());
}
