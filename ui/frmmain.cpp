/*
 * Runs the settings window that lives behind a tray icon. open() builds the window and
 * performOpening() adds the tray, loads the vizedar rows into Editor and shows the window, which
 * hides itself at its first activation; from then on the tray menu brings it back through
 * showSettings(). The field ilk tells these stages apart, and ekr_x and ekr_y, the size of the
 * screen taken at the opening, place the window or park it below the screen. Closing only hides
 * it: release() sets released, which lets a close through, and has the window deleted.
 */
#include "ui/frmmain.h"

#include "jobs/assistant.h"
#include "jobs/systemtables.h"
#include "platform/shellopen.h"
#include "ui/activitymodel.h"
#include "ui/appicon.h"
#include "ui/ftp_param.h"
#include "ui/renewalbox.h"
#include "ui/scheduleeditor.h"
#include "ui/toolwindow.h"
#include "vcxler/adapter.h"
#include "vcxler/failure.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString title = QStringLiteral("Ruradiz");
constexpr int windowWidth = 820;
constexpr int windowHeight = 560;

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(30);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Only builds the widgets and connects them. The loading, which may fail, waits for
// performOpening(), which can return its error as a constructor cannot.
frmmain::frmmain(Assistant& a) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), c(a.context), t(a.tables), a(a) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(title);
    setWindowIcon(appIcon(c.paths));
    setFixedSize(windowWidth, windowHeight);
    background = backgroundPicture();
    setStyleSheet(QStringLiteral(
        "QGroupBox { background: rgba(255, 255, 255, 170); border: 1px solid #8ea6c8; border-radius: 5px;"
        " margin-top: 10px; font-weight: bold; color: #10264a; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QListView { background: rgba(255, 255, 255, 215); border: 1px solid #8ea6c8; }"));

    Editor = new ScheduleEditor(this);

    List1 = new QListView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    activity = new ActivityModel(c.activityLog(), this);
    List1->setModel(activity);
    // Follow the newest line while the user has not scrolled back.
    connect(activity, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        QScrollBar* bar = List1->verticalScrollBar();
        // Taken before the rows go in: they raise the maximum, and a bar that stood at 40 of 40
        // would then no longer seem to be at its end. The scrolling waits for the event loop, when
        // the rows are there; a bar at 25 of 40 stays where it is.
        const bool atEnd = bar->value() == bar->maximum();
        QTimer::singleShot(0, List1, [this, atEnd] {
            if (atEnd) List1->scrollToBottom();
        });
    });

    Command1 = commandButton(QStringLiteral(" GİZLE"), QStringLiteral("Command1"), this);
    Command2 = commandButton(QStringLiteral(" KAYDET"), QStringLiteral("Command2"), this);
    Command3 = commandButton(QStringLiteral("FTP AYARLARI"), QStringLiteral("Command3"), this);
    connect(&a, &Assistant::drawingHeld, this, [this](bool held) { setUpdatesEnabled(!held); });
    connect(Command1, &QPushButton::clicked, this, &frmmain::hideWindow);
    connect(Command2, &QPushButton::clicked, this, &frmmain::saveSettings);
    connect(Command3, &QPushButton::clicked, this, &frmmain::openFtpSettings);

    renewal = new QWidget(this);
    renewal->setObjectName(QStringLiteral("renewal"));
    renewal->setFixedHeight(40);
    RenewalBox::placeIn(renewal, a);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);

    auto* right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(List1, 1);
    right->addWidget(Editor->integrationRow());
    right->addLayout(buttons);
    right->addWidget(renewal);

    auto* layout = new QHBoxLayout(this);
    // The top of the picture is the window's own title band.
    layout->setContentsMargins(12, 56, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(Editor, 0);
    layout->addLayout(right, 1);
    Editor->setFixedWidth(440);
}

frmmain::~frmmain() {
    // The dialogs are made without a parent, so Qt does not delete them along with this window.
    // One already gone has left a null QPointer, and deleting null does nothing.
    for (const QPointer<ftp_param>& d : dialogs)
        delete d.data();
    if (tray) tray->hide();
    delete activity;
}

Result<frmmain*> frmmain::open(Assistant& a) {
    return opened(new frmmain(a));
}

// Takes over w: on failure the window is deleted here and only the error goes back; on success the
// caller gets it and release() ends it.
Result<frmmain*> frmmain::opened(frmmain* w) {
    if (const Result<> done = flat(shownAttempt([w] { return w->performOpening(); })); !done) {
        w->released = true;
        delete w;
        return std::unexpected(done.error());
    }
    return w;
}

Result<> frmmain::performOpening() {
    // Message boxes of the opening must not end the program when they close.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // 1 waits for the first activation, which hides the window and sets 0; showSettings() sets 2,
    // so that an activation leaves the window in sight. Set before show(), since the activation
    // that follows asks for it.
    ilk = 1;
    // The tool-window style is applied whenever the window is shown (showEvent).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        ekr_x = screen->geometry().width();
        ekr_y = screen->geometry().height();
    }
    buildTray();

    if (!t.vizedar) return shownFailure(QStringLiteral("vizedar tablosu açılamadı."));
    Editor->startupLoad(t.vizedar->rows());

    show();
    activateWindow();
    // A window manager may not activate a frameless tool window; it must hide all the same.
    QTimer::singleShot(1000, this, [this] {
        // Does nothing if the activation has already hidden the window (0) or the user has called
        // up the settings within the second (2).
        if (ilk == 1) firstActivation();
    });
    return {};
}

void frmmain::buildTray() {
    tray = new QSystemTrayIcon(appIcon(c.paths), this);
    tray->setToolTip(QStringLiteral("Tervan Ruradiz"));
    trayMenu = new QMenu(this);
    // The connections below go by position, items[0] to items[3]: a caption moved here would start
    // another's action unless they move with it.
    const char* captions[] = {"Ruradiz Ayarlar", "Tervan Sistem Yöneticisi", "Tervan", "Programı Kapat"};
    for (int i = 0; i < 4; ++i) {
        QAction* item = trayMenu->addAction(QString::fromUtf8(captions[i]));
        item->setData(i + 1);
        items.push_back(item);
    }
    connect(items[0], &QAction::triggered, this, &frmmain::showSettings);
    connect(items[1], &QAction::triggered, this, [this] { startProgram("c:\\TervanSQL\\tervansys.exe"); });
    connect(items[2], &QAction::triggered, this, [this] { startProgram("c:\\TervanSQL\\tervan.exe"); });
    connect(items[3], &QAction::triggered, this, &frmmain::release);
    tray->setContextMenu(trayMenu);
    // The left button opens the same menu as the right one.
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) trayMenu->popup(QCursor::pos());
    });
    tray->show();
}

void frmmain::startProgram(const char* windowsPath) {
    // A missing file or a refusal of the shell is not reported.
    shellOpen(c.paths.fixed(QString::fromLatin1(windowsPath)), c.paths.fixed(QStringLiteral("c:\\TervanSQL\\")));
}

void frmmain::showSettings() {
    const Result<> loaded = !t.vizedar ? shownFailure(QStringLiteral("vizedar tablosu açılamadı.")) : shownAttempt([&] {
        // The row as stored now, not as the last tick saw it.
        t.vizedar->reread();
        Editor->trayReload(t.vizedar->rows());
    });
    if (!loaded) c.prompter.message(loaded.error().text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
    ilk = 2;
    // The lower right corner, 20 pixels above the edge: on a 1920 by 1080 screen the 820 by 560
    // window goes to 1100, 500.
    move(ekr_x - width(), ekr_y - height() - 20);
    show();
    raise();
    activateWindow();
}

void frmmain::hideWindow() {
    move(x(), ekr_y);
    hide();
}

void frmmain::saveSettings() {
    // Only an error is told here; the bool of a successful save is not looked at.
    const Result<bool> saved =
        t.vizedar ? Editor->save(c.prompter, *t.vizedar) : shownFailure(QStringLiteral("vizedar tablosu açılamadı."));
    if (!saved) c.prompter.message(saved.error().text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
}

ftp_param* frmmain::openFtpSettings() {
    auto* dialog = new ftp_param(c, t);
    if (!dialog->loaded()) {
        // The error has been shown; empty boxes would pass for an empty configuration.
        delete dialog;
        return nullptr;
    }
    // Each call opens a dialog of its own, so the entries of dialogs since destroyed are dropped
    // here, or the list would grow with each opening.
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), nullptr), dialogs.end());
    dialogs.emplace_back(dialog);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

std::vector<ftp_param*> frmmain::ftpDialogs() const {
    std::vector<ftp_param*> open;
    for (const QPointer<ftp_param>& d : dialogs)
        if (d) open.push_back(d.data());
    return open;
}

void frmmain::release() {
    if (released) return;
    released = true;
    if (tray) tray->hide();
    hide();
    // Deleted by the event loop, not at once: the call may come from an action of trayMenu, which
    // goes with this window and must outlive its own signal.
    deleteLater();
}

void frmmain::firstActivation() {
    // Both the activation and the timer of the opening lead here; the second to come finds another
    // value and leaves the window alone.
    if (ilk != 1) return;
    move(x(), ekr_y);
    hide();
    ilk = 0;
}

bool frmmain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && ilk == 1) {
        // Hiding inside the activation itself would disturb the window system's bookkeeping.
        QTimer::singleShot(0, this, &frmmain::firstActivation);
    }
    return QWidget::event(e);
}

void frmmain::closeEvent(QCloseEvent* e) {
    if (released) {
        e->accept();
        return;
    }
    e->ignore();
    hide();
}

void frmmain::showEvent(QShowEvent* e) {
    keepOutOfTaskbar(this);
    QWidget::showEvent(e);
}

void frmmain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Stretches the picture to the whole window, title band included; the child widgets are drawn
    // over it.
    p.drawPixmap(rect(), background);
}
