// The tray under Xvfb with a notification area: a failed scheduled backup shows one balloon and
// the warning mark; the next good backup clears it; the tip tells the last copy off the machine.
// Screenshots under build/screenshots/.
#include "jobs/history/standing.h"
#include "jobs/scheduler/tick.h"
#include "tests/support/gui_window.h"
#include "tests/support/offsitecopies.h"
#include "tests/support/xdisplay.h"
#include "ui/appicon.h"
#include "vcxler/connection.h"

#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {
// The lower right corner of the screen: the tray host and the balloon above it.
void screenshot(const char* name) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect all = screen->geometry();
    QPixmap shot = screen->grabWindow(0, all.width() - 640, all.height() - 260, 640, 260);
    // The icon at four times its size in the upper left corner, so the mark can be seen.
    const QPixmap icon = screen->grabWindow(0, all.width() - 40, all.height() - 40, 40, 40);
    QPainter p(&shot);
    p.drawPixmap(0, 0, icon.scaled(160, 160));
    p.end();
    EXPECT_TRUE(shot.save(screenshotPath(name))) << name;
}

// One server with its notification area for the whole program: the application stays connected
// to it from one test (or one repetition) to the next.
XDisplay& display() {
    static XDisplay* x = [] {
        auto* d = new XDisplay;
        if (!d->name().isEmpty()) d->startTray();
        return d;
    }();
    return *x;
}

bool sameIcon(const QIcon& a, const QIcon& b) {
    return a.pixmap(22, 22).toImage() == b.pixmap(22, 22).toImage();
}
} // namespace

TEST(TrayStatus, AFailedBackupShowsOneBalloonAndTheMarkTheNextGoodOneClearsIt) {
    XDisplay& x = display();
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    qputenv("DISPLAY", x.name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    Station& s = Station::shared();
    s.addCompany("ABC_2026");
    s.psql("tervansys", "DELETE FROM firmalar; DELETE FROM backups;"
                        "INSERT INTO firmalar (firmano, firma, tarih, yedek) VALUES (1, 'ABC', 2026, true)");
    writeSettings(s, "yol = '" + s.dir() + "/eksik-klasor/', yedekleme = 1, y_gunayyil = 'G', y_saat = '03:18:00'");
    // An earlier line of the day, from before a restart.
    QDir().mkpath(s.dir() + "/TervanVizedar/log");
    QFile earlier(s.dir() + "/TervanVizedar/log/2026-03-07.log");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("02:00:00 | [07/03/2026 ] önceki satır\n");
    earlier.close();

    WindowRig rig(s);
    ASSERT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
    frmmain& w = rig.open();
    rig.a->Timer1().stop(); // the ticks come from the test
    ASSERT_GE(w.activityList()->model()->rowCount(), 1);
    EXPECT_EQ(w.activityList()->model()->index(0, 0).data().toString(), "[07/03/2026 ] önceki satır");

    auto* standing = w.findChild<Standing*>();
    ASSERT_NE(standing, nullptr);
    QStringList balloons;
    QObject::connect(standing, &Standing::balloon, [&](const QString&, const QString& text) { balloons << text; });
    QSystemTrayIcon* tray = w.trayIcon();
    const QIcon plain = appIcon(rig.a->context.paths);
    EXPECT_FALSE(sameIcon(tray->icon(), plain)) << "ABC has no good backup yet";
    EXPECT_TRUE(tray->toolTip().contains("Yedeği eski: ABC")) << tray->toolTip().toStdString();

    // Two failed runs in one hour: one balloon.
    for (const char* minute : {"03:18:00", "03:19:00"}) {
        writeSettings(
            s,
            QString("yol = '%1/eksik-klasor/', yedekleme = 1, y_gunayyil = 'G', y_saat = '%2'").arg(s.dir(), minute));
        rig.clock.set(QDateTime(QDate(2026, 3, 7), QTime::fromString(minute, "HH:mm:ss")));
        schedulerTick(*rig.a);
        // The minute's later ticks find the run over: no run, and no success that clears the mark.
        rig.clock.advance(10);
        schedulerTick(*rig.a);
    }
    EXPECT_EQ(balloons, QStringList{"[07/03/2026 ] Yedekleme yapılamadı: " + s.dir() + "/eksik-klasor: klasör yok."});
    EXPECT_FALSE(sameIcon(tray->icon(), plain));
    EXPECT_TRUE(tray->toolTip().contains("Son yedek: 07/03/2026 03:19, hatalı")) << tray->toolTip().toStdString();
    EXPECT_TRUE(tray->toolTip().contains("Son hatalı iş: yedekle")) << tray->toolTip().toStdString();
    settle(1500); // the balloon and the icon drawn
    screenshot("tray_failed.png");

    writeSettings(s, "yol = '" + s.dir() + "/yedek/', yedekleme = 1, y_gunayyil = 'G', y_saat = '03:20:00'");
    rig.clock.set(QDateTime(QDate(2026, 3, 7), QTime(3, 20)));
    schedulerTick(*rig.a);
    rig.clock.advance(10);
    schedulerTick(*rig.a);
    EXPECT_EQ(balloons.size(), 1);
    EXPECT_TRUE(sameIcon(tray->icon(), plain)) << tray->toolTip().toStdString();
    EXPECT_EQ(tray->toolTip(), "Tervan Ruradiz\nSon yedek: 07/03/2026 03:20, başarılı");
    settle(1500);
    screenshot("tray_cleared.png");

    // The day's file holds both runs' ends.
    QFile log(s.dir() + "/TervanVizedar/log/2026-03-07.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("03:19:00 # yedekle 3\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("03:20:00 # yedekle 0\n")) << text.toStdString();
    EXPECT_EQ(text.count("# yedekle"), 3) << "one end per run, none for the ticks after it\n" << text.toStdString();
    EXPECT_EQ(text.count("önceki satır"), 1) << "restored lines are not written again";
}

// One company copied off the machine today, one five days ago: the tip says when the last copy
// was made and names the stale one, as the pointer on the icon shows it.
TEST(TrayStatus, TheTipTellsTheLastCopyOffTheMachineAndNamesTheStaleCompany) {
    XDisplay& x = display();
    ASSERT_FALSE(x.name().isEmpty()) << "Xvfb did not start";
    qputenv("DISPLAY", x.name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    Station& s = Station::shared();
    TempDir away;
    plantOffsiteCopies(s, s.dir(), s.install(), s.dir() + "/yedek", away.file("nas"));
    writeSettings(s, "yol = '" + s.dir() + "/yedek/', yedekleme = 1, y_gunayyil = 'G', y_saat = '03:00:00'");
    QDir().mkpath(s.dir() + "/TervanVizedar/log");
    writeFile(s.dir() + "/TervanVizedar/log/2026-03-07.log", "03:00:00 # yedekle 0\n");

    WindowRig rig(s);
    rig.a->context.install.offsite.target = away.file("nas") + '/';
    frmmain& w = rig.open();
    rig.a->Timer1().stop();
    QSystemTrayIcon* tray = w.trayIcon();
    EXPECT_EQ(tray->toolTip(), "Tervan Ruradiz\nSon yedek: 07/03/2026 03:00, başarılı\n"
                               "Son dış kopya: 07/03/2026 03:05\nDış kopyası eski ya da alınamadı: XYZ");
    EXPECT_FALSE(sameIcon(tray->icon(), appIcon(rig.a->context.paths))) << "a stale copy is a warning";

    // The pointer rests on the icon until the tip shows.
    const auto shownTip = []() -> QLabel* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel") && top->isVisible()) return qobject_cast<QLabel*>(top);
        return nullptr;
    };
    const QRect icon = tray->geometry();
    ASSERT_TRUE(icon.isValid()) << "the icon is in the notification area";
    QCursor::setPos(icon.center() - QPoint(3, 3));
    settle(200);
    QCursor::setPos(icon.center());
    EXPECT_TRUE(waitFor([&] { return shownTip() != nullptr; }, 5000)) << "no tip under the pointer";
    if (QLabel* tip = shownTip()) {
        EXPECT_EQ(tip->text(), tray->toolTip());
        settle(300);
        // The tip and the icon below it, as the screen shows them.
        const QRect both = tip->frameGeometry().united(icon).adjusted(-16, -16, 16, 16);
        const QPixmap shot =
            QGuiApplication::primaryScreen()->grabWindow(0, both.x(), both.y(), both.width(), both.height());
        EXPECT_TRUE(shot.save(screenshotPath("tray_tip.png")));
    }
    QCursor::setPos(0, 0);
    QFile::remove(OffsiteLedger::fileOf(Paths(s.dir())));
}
