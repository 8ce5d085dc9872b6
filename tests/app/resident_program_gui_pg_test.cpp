// The program as a user starts it: every job of the table by its --run name, both forms of the
// options, and the resident program without a display or without a notification area.
#include "tests/support/poll.h"
#include "tests/support/program.h"
#include "tests/support/station.h"
#include "tests/support/xdisplay.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QProcessEnvironment onDisplay(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

} // namespace

// A job that --help lists always runs: it ends with 0 or 3, never with the usage error 2.
TEST(ResidentProgram, EveryJobOfTheTableRunsByItsName) {
    Station& s = Station::shared();
    // The names as the program's own --help prints them, between "İŞ:" and the next option.
    const ProgramRun help = runProgram({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    QStringList listed;
    bool inJobs = false;
    for (const QString& line : help.out.split('\n')) {
        if (line.trimmed().startsWith("--") && inJobs) break;
        if (inJobs && !line.trimmed().isEmpty()) listed << line.trimmed().section(' ', 0, 0);
        inJobs |= line.endsWith(QStringLiteral("İŞ:"));
    }
    EXPECT_EQ(listed, (QStringList{"duzenle", "yedekle", "yedekdene", "dguncellestir", "filedone", "export", "import",
                                   "kredibakiye", "exyenile", "exeyenileme"}))
        << help.out.toStdString();
    for (const QString& name : listed) {
        const ProgramRun r = runProgram({"--root=" + s.dir(), "--run=" + name});
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 3) << name.toStdString() << " exit " << r.exitCode << "\n"
                                                        << r.err.toStdString();
    }
    const ProgramRun unknown = runProgram({"--root", s.dir(), "--run", "yok_boyle_is"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("yok_boyle_is")) << unknown.err.toStdString();
}

TEST(ResidentProgram, WithoutADisplayEndsWithAMessageAndExitOne) {
    Station& s = Station::shared();
    for (const char* platform : {"", "xcb"}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (*platform)
            env.insert("QT_QPA_PLATFORM", platform);
        else
            env.remove("QT_QPA_PLATFORM");
        const ProgramRun r = runProgram({"--root", s.dir()}, 60000, env);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("ekran yok")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("--run")) << "points to the way that works without one";
        EXPECT_FALSE(r.err.contains("Reinstalling")) << r.err.toStdString();
    }
}

TEST(ResidentProgram, WithoutANotificationAreaWaitsForOneAndSaysSoOnce) {
    Station& s = Station::shared();
    XDisplay x;
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    QProcess p;
    p.setProcessEnvironment(onDisplay(x.name()));
    p.start(QStringLiteral(RURADIZ_EXE), {"--root", s.dir()});
    ASSERT_TRUE(p.waitForStarted());
    QString err;
    auto readErr = [&] {
        p.waitForReadyRead(50);
        err += QString::fromUtf8(p.readAllStandardError());
    };
    const QString said = QStringLiteral("bildirim alanı yok");
    ASSERT_TRUE(pollFor([&] {
        readErr();
        return err.contains(said);
    })) << err.toStdString();
    // It keeps running and waiting; the sentence is not repeated.
    QThread::msleep(1500);
    readErr();
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_EQ(err.count(said), 1) << err.toStdString();

    // A notification area that appears later receives the icon.
    x.startTray();
    EXPECT_TRUE(pollFor([&] { return x.windowBelow("panel", "ruradiz"); }));
    readErr();
    EXPECT_EQ(err.count(said), 1) << err.toStdString();
    EXPECT_EQ(p.state(), QProcess::Running);

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
}
