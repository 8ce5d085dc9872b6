// ruradiz_pictures ROOT FOLDER: pictures of the program on the station under ROOT, as a user sees
// it: the settings window as "Ruradiz Ayarlar" shows it, the FTP dialog, the tray menu and the
// question of " KAYDET". Needs a display; scripts/demo runs it under Xvfb for the README.
#include "app/resident.h"
#include "app/startup.h"
#include "jobs/assistant.h"
#include "jobs/history/history.h"
#include "jobs/jobtable.h"
#include "platform/instance.h"
#include "ui/frmmain.h"
#include "ui/ftp_param.h"
#include "ui/qtprompter.h"
#include "ui/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

namespace {

void settle(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The boxes show a path under the demo's root as the station's Windows path it stands for
// (C:\...), so that a picture never shows the folder the demo was built in.
void showWindowsPaths(QWidget* w, const QString& root) {
    const QString prefix = QDir(root).absolutePath() + QLatin1Char('/');
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        if (box->text().startsWith(prefix))
            box->setText(QStringLiteral("C:\\") +
                         box->text().mid(prefix.size()).replace(QLatin1Char('/'), QLatin1Char('\\')));
}

bool save(QWidget* w, const QString& folder, const char* name) {
    const QString file = folder + QLatin1Char('/') + QLatin1String(name);
    const bool ok = w->grab().save(file);
    std::printf("%s%s\n", qUtf8Printable(file), ok ? "" : " (not written)");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Kullanım: ruradiz_pictures KÖK KLASÖR\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    loadTurkishTranslations(app);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);

    QtPrompter prompter;
    SystemClock clock;
    Paths paths(QString::fromLocal8Bit(argv[1]));
    auto a = std::make_unique<Assistant>(paths, InstallSettings::load(paths.installSettingsFile()), prompter, clock);
    InstanceLock lock(paths.lockFile());
    if (!startAssistant(*a, [&] { return !lock.acquire(); })) return 1;
    // The list holds this run's own lines only: the day's earlier ones name the demo's folders.
    History::attach(a->context, false);
    const Result<frmmain*> opened = openResident(*a);
    if (!opened) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(opened.error().text));
        return 1;
    }
    std::unique_ptr<frmmain> w(*opened);
    settle(1500);
    // The companies' backup once, so the activity list holds the program's own lines.
    if (const Job* backup = findJob(QStringLiteral("yedekle"))) runJob(*a, *backup);

    bool ok = true;
    w->trayItem(1)->trigger();
    settle(500);
    ok &= save(w.get(), folder, "frmmain.png");

    if (ftp_param* d = w->openFtpSettings()) {
        showWindowsPaths(d, paths.root());
        settle(300);
        ok &= save(d, folder, "ftp_param.png");
        d->close();
    } else {
        ok = false;
    }

    QMenu* menu = w->trayIcon()->contextMenu();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    menu->popup(QPoint(screen.right() - 220, screen.bottom() - 140));
    settle(300);
    ok &= save(menu, folder, "tray_menu.png");
    menu->hide();

    // The question of " KAYDET", answered No so nothing is stored.
    QTimer::singleShot(500, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ok = false;
            return;
        }
        ok &= save(box, folder, "message_box.png");
        box->button(QMessageBox::No)->click();
    });
    w->saveButton()->click();
    settle(200);

    w.reset();
    return ok ? 0 : 1;
}
