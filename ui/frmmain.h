#pragma once

// The main window "Ruradiz": it shows and edits the settings in the system tables and shows the
// activity list; the resident program (app/resident.h) opens the system tables before it, lends
// them, and owns the timers.
//
// open() performs the window's part of the opening: tool-window style, screen size, tray icon,
// settings load; the window is then shown and hides itself at its first activation. When the
// settings did not open, the Failure says why and nothing is left behind. The window borrows the
// context (paths, prompter, activity list) and the system tables; of the resident program's
// state it uses only the work it starts (the renewal button) and the held drawing. It deletes
// itself at "Programı Kapat", and the resident program ends when it goes.

#include "config/result.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ActivityModel;
class Assistant;
class JobContext;
struct SystemTables;
class QAction;
class QListView;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class ScheduleEditor;
class ftp_param;

class frmmain : public QWidget {
    Q_OBJECT
public:
    static Result<frmmain*> open(Assistant& a);
    ~frmmain() override;

    ScheduleEditor* editor() const { return Editor; }
    QSystemTrayIcon* trayIcon() const { return tray; }
    // Tray menu items 1 to 4.
    QAction* trayItem(int n) const { return items.at(n - 1); }
    QPushButton* hideButton() const { return Command1; }
    QPushButton* saveButton() const { return Command2; }
    QPushButton* ftpButton() const { return Command3; }
    QListView* activityList() const { return List1; }
    // The place kept for the renewal button and the service-code box.
    QWidget* renewalArea() const { return renewal; }
    // The FTP dialogs opened by "FTP AYARLARI" that are still open.
    std::vector<ftp_param*> ftpDialogs() const;

    // Tray item 1: re-read and load the settings as the opening does, ilk 2, bottom-right corner
    // 20 pixels above the screen bottom, show.
    void showSettings();
    // " GİZLE": below the screen, hidden.
    void hideWindow();
    // " KAYDET".
    void saveSettings();
    // "FTP AYARLARI": a new dialog, not modal; null when ftpparam could not be read (the error shown).
    ftp_param* openFtpSettings();
    // Tray item 4: the window goes at once; deleted when control is back in the event loop.
    void release();

    // Window properties: 1 until the first activation, 2 once the tray showed the settings, 0
    // after; the screen size the window is placed by.
    int ilk = 1;
    int ekr_x = 0;
    int ekr_y = 0;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    explicit frmmain(Assistant& a);
    static Result<frmmain*> opened(frmmain* w);
    Result<> performOpening();
    void buildTray();
    void startProgram(const char* windowsPath);
    void firstActivation();

    JobContext& c;
    SystemTables& t;
    Assistant& a;
    ScheduleEditor* Editor;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QListView* List1;
    ActivityModel* activity;
    QWidget* renewal;
    QSystemTrayIcon* tray = nullptr;
    QMenu* trayMenu = nullptr;
    std::vector<QAction*> items;
    std::vector<QPointer<ftp_param>> dialogs;
    QPixmap background;
    bool released = false;
};
