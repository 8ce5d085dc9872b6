#pragma once

// The main window "Ruradiz". From the entry, once the system connection aconn is open:
//
//     QApplication app(argc, argv);
//     loadTurkishTranslations(app);                 // ui/translations.h
//     QtPrompter prompter;                          // the Assistant's prompter
//     auto a = std::make_unique<Assistant>(paths, install, prompter, clock);
//     ... a->creds, a->aconn ...
//     frmmain* w = frmmain::open(std::move(a));     // throws DbError: show e.display(), exit 1
//     return app.exec();
//
// open() performs the whole opening: system tables (each failure shown as "Hata Uyarısı"),
// tool-window style, screen size, tray icon, settings load, credit column, timers; the window is
// then shown and hides itself at its first activation. When the settings or the company list did
// not open, the load or the column check throws and nothing is left behind. The window owns the
// assistant and deletes itself at "Programı Kapat"; its destruction calls QCoreApplication::quit().
// Tests may pass an Assistant& they keep; the window then only borrows it.

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ActivityModel;
class Assistant;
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
    static frmmain* open(std::unique_ptr<Assistant> a);
    static frmmain* open(Assistant& a);
    ~frmmain() override;

    // Started once during opening when the company list has the KREDIBAKIYE column; it runs the
    // first credit push and starts tmr_kredibakiye. Unset: the column is only noted in kbakiye.
    static std::function<void(Assistant&)> startCreditPush;

    Assistant& assistant() const { return a; }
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

    // Tray item 1: reload, ilk 2, bottom-right corner 20 pixels above the screen bottom, show.
    void showSettings();
    // " GİZLE": below the screen, hidden.
    void hideWindow();
    // " KAYDET".
    void saveSettings();
    // "FTP AYARLARI": a new dialog, not modal.
    ftp_param* openFtpSettings();
    // Tray item 4: the window goes at once; deleted when control is back in the event loop.
    void release();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    frmmain(Assistant& a, std::unique_ptr<Assistant> owned);
    static frmmain* opened(frmmain* w);
    void performOpening();
    void buildTray();
    void startProgram(const char* windowsPath);
    void firstActivation();

    std::unique_ptr<Assistant> owned; // null when borrowed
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
