// One copy per desktop: the resident program under a private X display.
#include "platform/paths.h"
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QProcessEnvironment onDisplay(const XDisplay& x) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

struct Resident {
    QProcess p;
    Resident(const QString& root, const XDisplay& x) {
        p.setProcessEnvironment(onDisplay(x));
        p.start(QStringLiteral(RURADIZ_EXE), {"--root", root});
        p.waitForStarted();
    }
    ~Resident() {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
    }
};
} // namespace

TEST(SingleInstance, ResidentCopyBlocksOthersAndEndsOnQuitRequest) {
    Station& s = Station::shared();
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    x.startTray();

    auto first = std::make_unique<Resident>(s.dir(), x);
    ASSERT_TRUE(pollFor([&] { return x.windowTitled("Ruradiz"); })) << first->p.readAllStandardError().toStdString();
    // Started hidden: the window was shown by the opening and hid itself at once; it is not on screen.
    EXPECT_TRUE(pollFor([&] { return x.windowWasMapped("Ruradiz") && !x.windowTitled("Ruradiz", true); }))
        << "mapped " << x.windowWasMapped("Ruradiz") << " viewable " << x.windowTitled("Ruradiz", true);
    // Its only presence is the icon in the notification area.
    EXPECT_TRUE(pollFor([&] { return x.windowBelow("panel", "ruradiz"); }));
    EXPECT_EQ(first->p.state(), QProcess::Running);

    // A run beside it hands its job over and ends with the job's status, with a display or without.
    ProgramRun second = runProgram({"--root", s.dir(), "--run", "duzenle"}, 60000, onDisplay(x));
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("şuan çalışmakta")) << second.err.toStdString();
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    noDisplay.remove("DISPLAY");
    second = runProgram({"--root", s.dir(), "--run", "duzenle"}, 60000, noDisplay);
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    // The socket is the owner's alone.
    const QFileInfo socket(Paths(s.dir()).handOverSocket());
    EXPECT_TRUE(socket.exists());
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());

    // Another root without any settings file: refused before the settings file is looked at.
    TempDir empty;
    second = runProgram({"--root", empty.path(), "--run", "duzenle"}, 60000, onDisplay(x));
    EXPECT_TRUE(second.err.contains("şuan çalışmakta")) << second.err.toStdString();
    EXPECT_FALSE(second.err.contains("KONTROL"));

    // The system's quit request ends it cleanly, and a new start is allowed.
    first->p.terminate();
    ASSERT_TRUE(first->p.waitForFinished(15000));
    EXPECT_EQ(first->p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->p.exitCode(), 0);
    EXPECT_TRUE(pollFor([&] { return !x.windowTitled("Ruradiz"); }));
    first.reset();

    EXPECT_EQ(runProgram({"--root", s.dir(), "--run", "duzenle"}, 60000, onDisplay(x)).exitCode, 0);

    // A copy killed outright leaves its lock behind; the next start takes it over.
    Resident killed(s.dir(), x);
    ASSERT_TRUE(pollFor([&] { return x.windowTitled("Ruradiz"); }));
    killed.p.kill();
    killed.p.waitForFinished();
    EXPECT_EQ(runProgram({"--root", s.dir(), "--run", "duzenle"}, 60000, onDisplay(x)).exitCode, 0);
}

TEST(SingleInstance, UnrelatedWindowWithTheTitleBlocksTheStart) {
    Station& s = Station::shared();
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty());
    x.createHiddenWindow("Ruradiz");
    EXPECT_FALSE(x.windowWasMapped("Ruradiz")) << "a window that never appeared is not taken for one that hid itself";
    const ProgramRun r = runProgram({"--root", s.dir(), "--run", "duzenle"}, 60000, onDisplay(x));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("şuan çalışmakta")) << r.err.toStdString();
}

// Started at logon with a settings file no encoding reads: nobody reads its standard error, so the
// refusal is a box on the desktop too, and the program ends with 2 once it is closed.
TEST(SingleInstance, ASettingsFileThatCannotBeReadIsShownInABoxAtTheStart) {
    Station& s = Station::shared();
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    TempDir root;
    copyStationRoot(s.dir(), root.path());
    const QString ini = Paths(root.path()).installSettingsFile();
    const QByteArray broken("\xFF\xFE[\0r\0e\0n\0e\0w\0a\0l\0]", 17); // UTF-16 cut short
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(broken);
    f.close();

    Resident r(root.path(), x);
    EXPECT_TRUE(pollFor([&] { return x.windowTitled("Hata Uyarısı", true); }))
        << r.p.readAllStandardError().toStdString();
    EXPECT_EQ(r.p.state(), QProcess::Running) << "the box waits for its reader";
    EXPECT_FALSE(x.windowTitled("Ruradiz")) << "no resident program behind it";
    r.p.terminate();
    r.p.waitForFinished(10000);
    EXPECT_TRUE(r.p.readAllStandardError().contains("ruradiz.ini"));
    QFile back(ini);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), broken) << "left as it was";
}
