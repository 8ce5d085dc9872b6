// The main window on the station: the opening, the tray menu, hiding, closing, releasing, and
// system tables that do not open.
#include "platform/shellopen.h"
#include "tests/support/gui_window.h"
#include "ui/scheduleeditor.h"
#include "vcxler/connection.h"

#include <QAction>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The tests drive the main window from outside: a WindowRig on the one shared Station opens it,
// tray items and buttons are triggered, and the outcome is read from the window's fields, the
// Assistant in rig.a and the messages kept by rig.prompter. The station's database outlives a
// single test, so settings go in before the opening that reads them, and a renamed table or column
// gets its old name back at the end. Effects that arrive through the event loop are awaited with
// settle() or waitFor() before they are checked.
Station& station() {
    return Station::shared();
}

// Adjacent literals join into one list of column assignments for writeSettings(), so each piece
// except the last has to end in a comma and a blank.
const QString sampleRow = QStringLiteral(
    "duzenleme = 0, d_gunayyil = 'G', d_saat = '04:00:00', yedekleme = 1, y_gunayyil = 'A', y_saat = '23:30:00', "
    "y_gun1 = 1, y_gun4 = 1, y_gun7 = 1, dosyala = '22:00', dguncelle = 1, dg_gunayyil = 'Y', dg_saat = '02:15:00', "
    "dg_ayingunu = 15, kredibakiye = 10");

} // namespace

// Takes stock of the window and its assistant straight after one opening. The job table is altered
// before rig.open(), because the jobs' openings are run as part of it.
TEST(Frmmain, OpensHiddenWithItsTrayTimersAndSettings) {
    writeSettings(station(), sampleRow);
    WindowRig rig(station());
    int pushes = 0;
    // The program's own timers; of the openings only the credit push's, counted.
    std::vector<Job> jobs = jobTable();
    // Clearing comes first and the counter second; in the other order the counter would be wiped
    // out as well and pushes would stay 0.
    for (Job& j : jobs)
        j.opening = nullptr;
    for (Job& j : jobs)
        if (j.name == "kredibakiye")
            j.opening = [&](Assistant& a) {
                // Counts only when the credit column has already been found, so a push started
                // before that detection leaves pushes at 0 and fails the check below.
                if (a.credit.kbakiye == 1) ++pushes;
            };
    frmmain& w = rig.open(jobs);
    Assistant& a = *rig.a;

    EXPECT_TRUE(rig.prompter.shown.empty()) << rig.prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ruradiz"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    // Qt's window types share bits, so the type is masked out and compared whole. A plain AND with
    // Qt::Tool would also be nonzero for an ordinary Qt::Window.
    EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
    EXPECT_FALSE(w.windowIcon().isNull());

    // Hidden at its first activation, moved below the screen.
    EXPECT_FALSE(w.isVisible());
    // Reads 0 after the hidden opening and 2 once the tray item has shown the window, as the
    // settings item test checks.
    EXPECT_EQ(w.ilk, 0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.ekr_x, screen.width());
    EXPECT_EQ(w.ekr_y, screen.height());
    // The top edge sits at the screen's height: on a screen 768 pixels high the visible rows are 0
    // to 767, so a window at y = 768 has no row on it.
    EXPECT_EQ(w.y(), w.ekr_y);

    // Every system table open, the credit column found and its push started once.
    for (const auto* t : {&a.tables.vizedar, &a.tables.backups, &a.tables.firmalar, &a.tables.kullanici,
                          &a.tables.ftpbilgi, &a.tables.ftpicerik, &a.tables.ftpparam})
        EXPECT_TRUE(*t != nullptr);
    EXPECT_EQ(a.credit.kbakiye, 1);
    EXPECT_EQ(pushes, 1);

    // Intervals are in milliseconds: 10000 is ten seconds and 900000 a quarter of an hour. The
    // export and import timers have their interval set but must stand still after the opening.
    struct TimerCase {
        JobTimer* timer;
        int interval;
        bool active;
    } timers[] = {{&a.Timer1(), 10000, true},
                  {&a.timer("filedone"), 5000, true},
                  {&a.timer("export"), 1000, false},
                  {&a.timer("import"), 1000, false},
                  {&a.timer("exeyenileme"), 900000, true}};
    for (const TimerCase& t : timers) {
        // The object name is printed because all rows of the table fail on the same source line.
        EXPECT_EQ(t.timer->interval(), t.interval) << t.timer->qtimer()->objectName().toStdString();
        EXPECT_EQ(t.timer->isActive(), t.active) << t.timer->qtimer()->objectName().toStdString();
    }

    // A fatal check, since the lines after it go through the pointer.
    ASSERT_NE(w.trayIcon(), nullptr);
    // The tip names the program first; how things stand follows on its own lines.
    EXPECT_EQ(w.trayIcon()->toolTip().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Tervan Ruradiz"));
    ASSERT_NE(w.trayIcon()->contextMenu(), nullptr);
    QStringList captions;
    for (QAction* item : w.trayIcon()->contextMenu()->actions())
        captions << item->text();
    // The order counts as well as the texts: other tests reach these entries by number, from
    // trayItem(1) for the settings to trayItem(4) for closing.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Ruradiz Ayarlar"), QStringLiteral("Tervan Sistem Yöneticisi"),
                                     QStringLiteral("Tervan"), QStringLiteral("Programı Kapat")}));

    EXPECT_EQ(w.hideButton()->text(), QStringLiteral(" GİZLE"));
    EXPECT_EQ(w.saveButton()->text(), QStringLiteral(" KAYDET"));
    EXPECT_EQ(w.ftpButton()->text(), QStringLiteral("FTP AYARLARI"));
}

TEST(Frmmain, WithoutTheCreditColumnNoPushIsStarted) {
    writeSettings(station(), sampleRow);
    // The rename has to come before the rig is opened, because the opening is what looks for the
    // column and sets kbakiye.
    station().psql(QStringLiteral("tervansys"), QStringLiteral("ALTER TABLE firmalar RENAME COLUMN kredibakiye TO kb"));
    int pushes = 0;
    const std::vector<Job> jobs = {{.name = "push", .opening = [&](Assistant& a) {
                                        if (a.credit.kbakiye == 1) ++pushes;
                                    }}};
    {
        // The inner block ends the window and its assistant before the column gets its name back.
        // The counter lives outside it and can still be read afterwards.
        WindowRig rig(station());
        rig.open(jobs);
        EXPECT_EQ(rig.a->credit.kbakiye, 0);
        EXPECT_FALSE(rig.a->timer("kredibakiye").isActive());
    }
    station().psql(QStringLiteral("tervansys"), QStringLiteral("ALTER TABLE firmalar RENAME COLUMN kb TO kredibakiye"));
    EXPECT_EQ(pushes, 0);
}

TEST(Frmmain, SettingsItemShowsTheWindowBottomRightAndHideAndCloseHideIt) {
    writeSettings(station(), sampleRow);
    WindowRig rig(station());
    frmmain& w = rig.open();
    Assistant& a = *rig.a;
    // Two lines go into the context before the window is shown; the activity list must hold
    // exactly these two at the end.
    a.context.addLine(QStringLiteral("[07/03/2026 ] ABC veritabanı yedeklendi."));
    a.context.addLine(QStringLiteral("[ Yedekleme - 07/03/2026 ] Sunucuya bağlanılamadı."));

    // Two rounds show that the window can come back after being hidden. The first ends with the
    // hide button; the second leaves the window on screen for the picture and the close request.
    for (int round = 0; round < 2; ++round) {
        w.trayItem(1)->trigger();
        settle();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.ilk, 2);
        // On a screen 1024 wide, a window 400 wide has to stand at x = 624.
        EXPECT_EQ(w.x() + w.width(), w.ekr_x) << "right edge on the screen's right edge";
        // On a screen 768 high, a window 300 high has to stand at y = 448, so that its bottom is
        // at 748.
        EXPECT_EQ(w.y() + w.height(), w.ekr_y - 20) << "bottom 20 pixels above the screen's bottom";
        // Activation no longer hides it.
        settle(100);
        EXPECT_TRUE(w.isVisible());

        if (round == 0) {
            w.hideButton()->click();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(w.y(), w.ekr_y);
        }
    }
    EXPECT_EQ(w.activityList()->model()->rowCount(), 2);
    // An older picture is removed first, so that a file found afterwards comes from this run.
    QDir().remove(screenshotPath(QStringLiteral("frmmain.png")));
    ASSERT_TRUE(w.grab().save(screenshotPath(QStringLiteral("frmmain.png"))));

    // A close request (Alt+F4, the system's close command) hides it; the timers go on.
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(a.Timer1().isActive());
    EXPECT_TRUE(w.trayIcon() != nullptr);
}

// Small shell scripts take the place of the two programs, under their .exe names; each reports the
// folder it was started in and its own name.
TEST(Frmmain, ProgramItemsStartTheProductInItsFolderOrDoNothing) {
    WindowRig rig(station());
    frmmain& w = rig.open();
    const QString folder = rig.a->context.paths.fixed(QStringLiteral("c:\\TervanSQL\\"));
    const QString marker = folder + QStringLiteral("/started.txt");
    struct Case {
        int item;
        const char* file;
    } cases[] = {{2, "tervansys.exe"}, {3, "tervan.exe"}};
    for (const Case& c : cases) {
        const QString program = folder + QLatin1Char('/') + QLatin1String(c.file);
        QFile::remove(program);
        // Both programs write the same marker, so one left from the previous case would make this
        // case pass without a start.
        QFile::remove(marker);
        // Missing: nothing happens, nothing is reported.
        w.trayItem(c.item)->trigger();
        // Something that must not happen cannot be waited for, so a fixed 200 ms passes before the
        // look. The start below is polled instead.
        settle(200);
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_TRUE(rig.prompter.shown.empty());

        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to a temporary name and renames it at the end. The marker therefore
        // appears with both lines in it, and the waiting test cannot read half of it.
        script.write(QByteArray("#!/bin/sh\npwd > started.txt.tmp && echo ") + c.file +
                     " >> started.txt.tmp && mv started.txt.tmp started.txt\n");
        // Closing flushes the buffered text, which has to be in the file before the tray item runs
        // it.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        w.trayItem(c.item)->trigger();
        ASSERT_TRUE(waitFor([&] { return QFile::exists(marker); }));
        QFile out(marker);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(out.readAll()).trimmed().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2);
        // Both sides are resolved to canonical paths, since the shell may report the folder with
        // or without its symbolic links.
        EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(folder).canonicalPath()) << "working folder c:\\TervanSQL\\";
        EXPECT_EQ(lines[1], QLatin1String(c.file));
        QFile::remove(program);
        QFile::remove(marker);
    }
}

// The window goes at "Programı Kapat" (the resident program ends on its destruction); the
// timetable belongs to the assistant and goes on meanwhile.
TEST(Frmmain, CloseItemReleasesTheWindowButNotTheSchedule) {
    WindowRig rig(station());
    // The QPointer turns null when the window is destroyed, which makes it usable after the object
    // is gone.
    QPointer<frmmain> w = &rig.open();
    (void)rig.w.release(); // the window deletes itself now
    bool destroyed = false;
    QObject::connect(w.data(), &QObject::destroyed, [&] { destroyed = true; });
    w->trayItem(4)->trigger();
    // A deleteLater() request is carried out only by an event loop at the proper level, so the
    // deferred deletions are sent by hand on each pass; without that the wait could run out with
    // the window still alive.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }));
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(rig.prompter.shown.empty()) << "no question";
    EXPECT_TRUE(rig.a->tables.vizedar != nullptr);
    EXPECT_TRUE(rig.a->Timer1().isActive());
}

// A system table that does not open shows its own message and the opening goes on; without the
// settings or the company list the opening fails as a whole and leaves no window.
TEST(Frmmain, TableThatDoesNotOpen) {
    writeSettings(station(), sampleRow);
    // The flag tells whether the opening survives the missing table: it does without ftpparam or
    // kullanici, and fails as a whole without asistan or firmalar.
    struct Case {
        const char* table;
        bool opens;
    } cases[] = {{"ftpparam", true}, {"kullanici", true}, {"asistan", false}, {"firmalar", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        station().psql(QStringLiteral("tervansys"), QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(table));
        // Gives the table its name back even when a fatal check leaves the test early. It is
        // declared before the rig and so destroyed after it, when the window is already gone.
        struct Restore {
            QString table;
            ~Restore() {
                station().psql(QStringLiteral("tervansys"),
                               QStringLiteral("ALTER TABLE %1_gone RENAME TO %1").arg(table));
            }
        } restore{table};

        WindowRig rig(station());
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        if (c.opens) {
            frmmain& w = rig.open();
            EXPECT_FALSE(w.isVisible());
            EXPECT_TRUE(rig.a->tables.vizedar != nullptr);
        } else {
            const Result<frmmain*> opened = openResident(*rig.a);
            // A window that came back against expectation is handed to the rig, so that it is
            // still destroyed and does not disturb the next case.
            if (opened) {
                rig.w.reset(*opened);
                ADD_FAILURE() << "the opening went through";
            } else {
                EXPECT_TRUE(opened.error().text.startsWith(QStringLiteral("Error No (")))
                    << opened.error().text.toStdString();
            }
            settle();
            int mainWindows = 0;
            // Each top-level widget that is a frmmain adds one, hidden ones included, so a window
            // left behind unseen is caught too.
            for (QWidget* top : QApplication::topLevelWidgets())
                mainWindows += qobject_cast<frmmain*>(top) != nullptr;
            EXPECT_EQ(mainWindows, 0);
            EXPECT_LE(QApplication::topLevelWidgets().size(), windowsBefore);
        }
        // Exactly one message, even when the whole opening fails: the caller's error in the result
        // must not be shown a second time. The check is fatal because shown[0] is read next.
        ASSERT_EQ(rig.prompter.shown.size(), 1u) << rig.prompter.texts().join(QLatin1Char('\n')).toStdString();
        const auto& m = rig.prompter.shown[0];
        EXPECT_FALSE(m.isNotice);
        EXPECT_EQ(m.title, QStringLiteral("Hata Uyarısı"));
        EXPECT_EQ(m.icon, Prompter::Icon::Exclamation);
        // Only the beginning is compared, which leaves the error number and the wording after it
        // open.
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Error No ("))) << m.text.toStdString();

        // rig.w can be used here because ftpparam is one of the cases in which the window opens.
        if (table == QLatin1String("ftpparam")) {
            // "FTP AYARLARI" on a table that never opened: its error, no empty-looking dialog.
            rig.prompter.shown.clear();
            EXPECT_EQ(rig.w->openFtpSettings(), nullptr);
            EXPECT_TRUE(rig.w->ftpDialogs().empty());
            EXPECT_EQ(rig.prompter.texts(), QStringList{QStringLiteral("Error No (0) : ftpparam tablosu açılamadı.")});
        }
    }
}
