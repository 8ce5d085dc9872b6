/*
 * Starts the built program as a child, hands it a service code through a pipe or a
 * pseudo-terminal, and judges it by exit status, printed text and the settings file it leaves.
 * setCode and runWith close the child's input and return the result as a CodeRun; the terminal
 * test forks its child itself, since a pipe has no echo to look at. Each test works in temporary
 * root folders of its own. A stored code is checked by loading the file again and matching the
 * plain text against the hash.
 */
#include "app/commandline.h"
#include "config/installsettings.h"
#include "platform/owneronly.h"
#include "platform/paths.h"
#include "platform/servicecode.h"
#include "tests/support/filebytes.h"
#include "tests/support/station.h"
#include "tests/support/wine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
// out holds standard output first and standard error after it, so one search covers both streams
// but tells nothing of their order in time.
struct CodeRun {
    int code;
    QByteArray out;
};

// The closed channel gives the child an end of input, so a code without a newline, or no input at
// all, does not leave it waiting for more.
CodeRun setCode(const QString& root, const QByteArray& input) {
    QProcess p;
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", root, "--set-service-code"});
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError()};
}
} // namespace

TEST(SetServiceCode, StoresOnlyTheHashOwnerOnlyAndNeverPrintsTheCode) {
    TempDir root;
    // The outer blanks and the newline are part of the test: the hash is matched below against the
    // text without them.
    const CodeRun r = setCode(root.path(), "  Gizli Kod 4711 \n");
    EXPECT_EQ(r.code, 0) << r.out.constData();
    EXPECT_FALSE(r.out.contains("4711"));
    const QString ini = Paths(root.path()).installSettingsFile();
    {
        // Closed again: on Windows an open file cannot be replaced.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("4711"));
    }
    EXPECT_OWNER_ONLY(ini);
    // Where the system did not keep the file the owner's alone (wine ignores the list), it is said.
    EXPECT_EQ(r.out.contains("yaln\xC4\xB1z sahibine a\xC3\xA7\xC4\xB1k de\xC4\x9Fil"), !isOwnerOnly(ini))
        << r.out.constData();
    const QString hash = InstallSettings::load(ini).serviceCodeHash;
    EXPECT_TRUE(servicecode::matches(hash, "Gizli Kod 4711"));

    // A new code replaces the old one; an empty one changes nothing.
    EXPECT_EQ(setCode(root.path(), "Yeni Kod").code, 0);
    EXPECT_TRUE(servicecode::matches(InstallSettings::load(ini).serviceCodeHash, "Yeni Kod"));
    EXPECT_FALSE(servicecode::matches(InstallSettings::load(ini).serviceCodeHash, "Gizli Kod 4711"));
    EXPECT_EQ(setCode(root.path(), "   \n").code, 2);
    EXPECT_EQ(setCode(root.path(), "").code, 2);
    // Both refused inputs must leave the hash of the last accepted code, neither cleared nor
    // replaced.
    EXPECT_TRUE(servicecode::matches(InstallSettings::load(ini).serviceCodeHash, "Yeni Kod"));

    // Setting a code and running a job exclude each other on one command line; the option alone
    // parses.
    EXPECT_FALSE(CommandLine::parse({"ruradiz", "--set-service-code", "--run", "exyenile"}).has_value());
    EXPECT_TRUE(CommandLine::parse({"ruradiz", "--set-service-code"}).value().setServiceCode);
}

TEST(SetServiceCode, ALinkedSettingsFileIsReplacedAndItsTargetLeftAlone) {
    TempDir root, elsewhere;
    const QString target = elsewhere.file("hedef.ini");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[update]\r\nhost=guncelleme\r\n");
    }
    // Set outright, so the umask has no say, and different from the 0600 expected of the new file:
    // a mode changed through the link would show.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    const QString ini = Paths(root.path()).installSettingsFile();
    // QFile::link makes no folders, so the settings folder must stand before the link is put in
    // it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).absolutePath()));
    ASSERT_TRUE(QFile::link(target, ini));

    const CodeRun r = setCode(root.path(), "Gizli Kod 4711\n");
    EXPECT_EQ(r.code, 0) << r.out.constData();
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("[update]\r\nhost=guncelleme\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // lstat looks at the name itself where stat would follow a link, so a link still in place is
    // not mistaken for a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The host was written to the target only; finding it here shows that the settings behind the
    // link were carried into the new file.
    const InstallSettings kept = InstallSettings::load(ini);
    EXPECT_EQ(kept.update.host, QStringLiteral("guncelleme"));
    EXPECT_TRUE(servicecode::matches(kept.serviceCodeHash, "Gizli Kod 4711"));
    // Hidden entries are listed too, so a leftover whose name starts with a dot also fails this.
    EXPECT_EQ(QDir(QFileInfo(ini).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"ruradiz.ini"})
        << "no temporary file left behind";
}

TEST(SetServiceCode, RefusesAMissingRootAndAShortCodeWritingNothing) {
    TempDir root;
    const QString missing = root.file("yok");
    CodeRun r = setCode(missing, "Gizli Kod 4711\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.contains("yok")) << r.out.constData();
    EXPECT_FALSE(QFileInfo::exists(missing)) << "no folder tree made";

    const QString ini = Paths(root.path()).installSettingsFile();
    // Counted in characters after the blanks around are removed; the last one is long enough.
    const struct {
        const char* typed;
        // "12345" is five characters once its newline is gone, and "a b" three. "ğüşiö" is five
        // characters but nine bytes in UTF-8, so a count of bytes would wrongly let it pass the
        // minimum of six.
        int status;
    } cases[] = {{"12345\n", 2}, {"  a b  \n", 2}, {"ğüşiö", 2}, {"ğüşiöç", 0}};
    // The accepted code has to come last: the refused ones expect no settings file, and all cases
    // share one root.
    for (const auto& c : cases) {
        r = setCode(root.path(), c.typed);
        EXPECT_EQ(r.code, c.status) << c.typed;
        EXPECT_EQ(QFile::exists(ini), c.status == 0) << c.typed;
        if (c.status != 0) {
            EXPECT_TRUE(r.out.contains("en az 6 karakter")) << r.out.constData();
        }
    }
}

// On a terminal: the prompt, no echo of what is typed, and the echo back when an interrupt ends it.
TEST(SetServiceCode, TypedWithoutEchoAndAnInterruptGivesTheEchoBack) {
    TempDir root;
    const QByteArray rootPath = QFile::encodeName(root.path());
    int terminal = -1;
    // The child gets a new session with the pseudo-terminal as its controlling terminal, which is
    // what lets a typed Ctrl-C reach it as a signal. The parent keeps the other end in terminal.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(RURADIZ_EXE, RURADIZ_EXE, "--root", rootPath.constData(), "--set-service-code", nullptr);
        // Reached only if execl failed; _exit leaves without running the exit handlers and buffers
        // copied from the test process.
        _exit(127);
    }
    QByteArray seen;
    // The time limit is for each wait, not for the whole call. Since seen keeps what came before,
    // a call made after the prompt has arrived returns after one read at most.
    const auto readFor = [&](int ms) {
        pollfd p{terminal, POLLIN, 0};
        char buf[256];
        while (::poll(&p, 1, ms) > 0) {
            const ssize_t n = ::read(terminal, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, n);
            if (seen.contains("Servis kodu: ")) break;
        }
    };
    readFor(20000);
    ASSERT_TRUE(seen.contains("Servis kodu: ")) << seen.constData();
    termios t{};
    // Asked only after the prompt was seen, so the echo must already be off by the time the user
    // is invited to type.
    ASSERT_EQ(tcgetattr(terminal, &t), 0);
    EXPECT_FALSE(t.c_lflag & ECHO);
    ASSERT_EQ(::write(terminal, "Gizli", 5), 5);
    readFor(300);
    EXPECT_FALSE(seen.contains("Gizli")) << "typed without echo";

    ASSERT_EQ(::write(terminal, "\x03", 1), 1); // Ctrl-C
    int status = 0;
    // The child must have ended before the terminal is asked again, or its settings could be read
    // before they are restored.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    ASSERT_EQ(tcgetattr(terminal, &t), 0);
    EXPECT_TRUE(t.c_lflag & ECHO) << "the terminal echoes again";
    ::close(terminal);
    EXPECT_FALSE(QFile::exists(Paths(root.path()).installSettingsFile()));
}

namespace {
CodeRun runWith(const QString& root, const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(QStringLiteral(RURADIZ_EXE), QStringList{"--root", root} + args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput() + p.readAllStandardError()};
}

// Copies the string's 16-bit units as they lie in memory, two bytes each, behind the mark; this
// gives little-endian text on a little-endian machine.
QByteArray utf16le(const QString& text) {
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}
} // namespace

// Notepad's "Unicode" and "UTF-8" saves: the code is stored where the reader looks, and a wrong
// code is refused afterwards.
TEST(SetServiceCode, TakesEffectInAFileNotepadSaved) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 LE with its mark", utf16le(QStringLiteral("[ftp]\r\nport=2121\r\n[renewal]\r\npublic_key=\r\n"))},
        {"UTF-8 with its mark, [renewal] first",
         "\xEF\xBB\xBF[renewal]\r\nservice_code_hash=eski\r\n[ftp]\r\nport=2121\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        const QString ini = Paths(root.path()).installSettingsFile();
        writeFile(ini, c.bytes);
        const CodeRun set = setCode(root.path(), "Gizli Kod 4711\n");
        ASSERT_EQ(set.code, 0) << set.out.constData();
        const QByteArray after = readFile(ini);
        // Two bytes are enough to tell the marks apart: FF FE against EF BB.
        EXPECT_EQ(after.left(2), c.bytes.left(2)) << "kept in its encoding";
        const InstallSettings s = InstallSettings::load(ini);
        // A port other than the default 21 shows that the entries around the code were still read
        // after the rewrite.
        EXPECT_EQ(s.ftpPort, 2121);
        EXPECT_TRUE(servicecode::matches(s.serviceCodeHash, "Gizli Kod 4711"));
        const CodeRun wrong = runWith(root.path(), {"--run", "exyenile"}, "Yanlis Kod 1\n");
        EXPECT_EQ(wrong.code, 2) << wrong.out.constData();
        EXPECT_TRUE(wrong.out.contains("Servis kodu yanl")) << wrong.out.constData();
    }
}

// A settings file no encoding reads is named and refused, never taken as defaults: its service
// code would be passed over and its port replaced by 21.
TEST(SetServiceCode, AnUnreadableSettingsFileIsRefusedByEveryCommand) {
    TempDir root;
    const QString ini = Paths(root.path()).installSettingsFile();
    // The length is given because the text holds zero bytes. 17 bytes are the mark, seven whole
    // units and one odd byte, so the file ends inside a unit.
    const QByteArray broken("\xFF\xFE[\0r\0e\0n\0e\0w\0a\0l\0]", 17); // UTF-16 cut short
    writeFile(ini, broken);
    const QStringList commands[] = {{"--run", "exyenile"}, {"--history"}, {"--set-service-code"}};
    for (const QStringList& args : commands) {
        // Each command gets a usable code on its input, so the refusal cannot come from a missing
        // one.
        const CodeRun r = runWith(root.path(), args, "Gizli Kod 4711\n");
        EXPECT_EQ(r.code, 2) << qPrintable(args.join(' ')) << r.out.constData();
        EXPECT_TRUE(r.out.contains("ruradiz.ini")) << r.out.constData();
    }
    EXPECT_EQ(readFile(ini), broken);
}
