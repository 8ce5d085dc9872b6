// vizedar_main: the entry of the assistant.
#include "app/commandline.h"
#include "app/handover.h"
#include "app/history.h"
#include "app/mailtest.h"
#include "app/notices.h"
#include "app/resident.h"
#include "app/servicecodegate.h"
#include "app/setservicecode.h"
#include "app/startup.h"
#include "jobs/assistant.h"
#include "jobs/backup/restore.h"
#include "jobs/backup/restoretest.h"
#include "jobs/history/history.h"
#include "jobs/history/interrupted.h"
#include "jobs/jobtable.h"
#include "jobs/onlineflag.h"
#include "jobs/runner.h"
#include "jobs/systemtables.h"
#include "platform/console.h"
#include "platform/instance.h"
#include "platform/quitrequest.h"
#include "ui/frmmain.h"
#include "ui/qtprompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {
// The ODBC layer must not follow a Turkish C locale: the driver writes numbers with a decimal
// comma, and the driver manager's case-blind keyword match fails on the dotless i. psqlODBC sets
// LC_CTYPE from the environment at every connect, so the environment itself says it, before Qt
// reads it. Qt's own texts, case rules and file names do not depend on these categories.
void driverSafeLocale() {
    if (qEnvironmentVariableIsSet("LC_ALL")) {
        qputenv("LANG", qgetenv("LC_ALL"));
        qunsetenv("LC_ALL");
    }
    qputenv("LC_NUMERIC", "C");
    qputenv("LC_CTYPE", "C.UTF-8");
}

// A copy shows itself by its window on this desktop, or by the lock of its root folder.
bool otherCopyRunning(InstanceLock& lock) {
    return topLevelWindowExists(QStringLiteral("Ruradiz")) || !lock.acquire();
}

// A root that is missing, no folder or unreadable is named as such before anything is made in it.
QString rootProblem(const QString& root) {
    const QFileInfo info(root);
    if (!info.exists()) return QStringLiteral("Kök klasör yok: %1").arg(root);
    if (!info.isDir()) return QStringLiteral("Kök bir klasör değil: %1").arg(root);
    if (!info.isReadable() || !info.isExecutable() || !QDir(root).isReadable())
        return QStringLiteral("Kök klasör okunamıyor: %1").arg(root);
    return QString();
}

int runOnce(const Job& job, const CommandLine& cmd, int argc, char** argv, const QString& company = QString()) {
    QCoreApplication app(argc, argv);
    Paths paths(cmd.root);
    InstanceLock lock(paths.lockFile());
    // Beside a running resident program the job runs there, on its runner. Its listener may be
    // coming back (after it ran out of descriptors): while another copy holds the lock, it is
    // asked again for a few seconds.
    QElapsedTimer asking;
    asking.start();
    for (;;) {
        if (const std::optional<int> status = handOver(paths.handOverSocket(), job.name, company)) return *status;
        if (lock.acquire() || asking.elapsed() > 8000) break;
        QThread::msleep(250);
    }
    ConsolePrompter prompter;
    SystemClock clock;
    Assistant a(paths, InstallSettings::load(paths.installSettingsFile()), prompter, clock);
    if (!startAssistant(a, [&] { return otherCopyRunning(lock); })) return 1;
    History::attach(a.context, false);
    QObject::connect(&a, &Assistant::lineAdded, [](const QString& line) { writeOut(line + QLatin1Char('\n')); });
    openSystemTables(a.context, a.tables);
    RunNotices notices(a, History::of(a.context), false);
    // A quit request lets the job end (its flags set back, its records removed), then counts.
    QuitRequest quit([] {});
    recoverInterruptedRuns(a.context, a.tables);
    const bool ran = runJob(a, job) == JobOutcome::Ran;
    // Without a resident program its message goes now, within the limits, or waits for it.
    notices.sendNow();
    quit.remove();
    if (const int signal = QuitRequest::received()) return 128 + signal;
    return ran ? 0 : 3;
}

// --restore FILE DATABASE: touches nothing the resident program works on, so it runs beside it.
int runRestore(const CommandLine& cmd, int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Paths paths(cmd.root);
    ConsolePrompter prompter;
    SystemClock clock;
    Assistant a(paths, InstallSettings::load(paths.installSettingsFile()), prompter, clock);
    if (!startAssistant(a, [] { return false; })) return 1;
    History::attach(a.context, false);
    QObject::connect(&a, &Assistant::lineAdded, [](const QString& line) { writeOut(line + QLatin1Char('\n')); });
    return restoreCommand(a.context, cmd.restoreFile, cmd.restoreDatabase) ? 0 : 3;
}

QtMessageHandler qtHandler = nullptr;

// Without a display Qt's platform start ends in a fatal message and an abort; say what is wrong
// and end as a refused start-up.
void noDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        // "Could not load the Qt platform plugin" would send the user after the installation.
        if (qstrcmp(context.category, "qt.qpa.plugin") != 0) qtHandler(type, context, text);
        return;
    }
    writeErr(QStringLiteral("Ruradiz: ekran yok, yerleşik program açılamadı (DISPLAY boş ya da ekrana bağlanılamadı).\n"
                            "Bir masaüstü oturumunda başlatın; işler ekransız --run İŞ ile çalışır.\n"));
    std::_Exit(1);
}

// The resident program is started at logon, where nobody reads its standard error: a refusal
// before its start is shown in a box as well.
int refuseResidentStart(const QString& text, int argc, char** argv) {
    qtHandler = qInstallMessageHandler(noDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    loadTurkishTranslations(app);
    QtPrompter prompter{std::chrono::seconds(InstallSettings().messageTimeoutSeconds)};
    prompter.message(text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
    return 2;
}

int runResident(const CommandLine& cmd, int argc, char** argv) {
    qtHandler = qInstallMessageHandler(noDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    app.setQuitOnLastWindowClosed(false);
    loadTurkishTranslations(app);
    SystemClock clock;
    Paths paths(cmd.root);
    const InstallSettings install = InstallSettings::load(paths.installSettingsFile());
    QtPrompter prompter{std::chrono::seconds(install.messageTimeoutSeconds)};
    auto a = std::make_unique<Assistant>(paths, install, prompter, clock);
    InstanceLock lock(paths.lockFile());
    if (!startAssistant(*a, [&] { return otherCopyRunning(lock); })) return 1;

    ThreadPrompter workerPrompter(prompter);
    Runner runner(*a, workerPrompter);
    HandOverServer handOverServer(runner);
    if (const Result<> listening = handOverServer.listen(paths.handOverSocket()); !listening) {
        writeErr(QStringLiteral("Ruradiz: --run için yerel bağlantı açılamadı (%1): %2\n")
                     .arg(QDir::toNativeSeparators(paths.handOverSocket()), listening.error().text));
    }
    const Result<frmmain*> opened = openResident(*a, jobTable(), &runner);
    if (!opened) {
        prompter.message(opened.error().text, QStringLiteral("Hata Uyarısı"), Prompter::Icon::Exclamation);
        return 1;
    }
    QPointer<frmmain> window(*opened);
    // The icon appears by itself once a notification area starts.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        writeErr(
            QStringLiteral("Ruradiz: bildirim alanı yok; simge, bir bildirim alanı açılınca görünecek. Bekleniyor.\n"));
    }
    return runResidentLoop(*a, prompter, window, {&runner, &workerPrompter});
}
} // namespace

int vizedar_main(int argc, char** argv) {
    // The regular expressions' compiled code keeps a stack per thread; under mingw freeing it at a
    // worker thread's end crashed the process. They are all small and need no compiling.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    useParentConsole();
    driverSafeLocale();
    const Result<CommandLine> parsed = CommandLine::parse(programArguments(argc, argv));
    if (!parsed) {
        writeErr(parsed.error().text + QLatin1Char('\n') + CommandLine::usage());
        return 2;
    }
    const CommandLine& cmd = *parsed;
    if (cmd.help || cmd.version) {
        writeOut(cmd.help ? CommandLine::usage() : CommandLine::versionLine());
        return 0;
    }
    if (const QString problem = rootProblem(cmd.root); !problem.isEmpty()) {
        writeErr(QStringLiteral("Ruradiz: %1\n").arg(problem));
        return 2;
    }
    // Saved by Notepad in an encoding nobody can read, its settings would silently fall back to defaults.
    if (const auto install = InstallSettings::read(Paths(cmd.root).installSettingsFile()); !install) {
        writeErr(QStringLiteral("Ruradiz: %1\n").arg(install.error().text));
        if (cmd.residentStart()) return refuseResidentStart(install.error().text, argc, argv);
        return 2;
    }
    if (cmd.setServiceCode) return setServiceCode(cmd.root);
    if (cmd.mailTest) return mailTest(cmd.root);
    if (cmd.historyDays > 0) return showHistory(cmd, argc, argv);
    if (!cmd.restoreFile.isEmpty()) return runRestore(cmd, argc, argv);
    if (cmd.restoreTest) {
        // The weekly job's run, for the named company alone when one is given.
        Job job = *findJob(QStringLiteral("yedekdene"));
        const QString company = cmd.restoreCompany;
        if (!company.isEmpty()) job.run = [company](Assistant& a) { return yedekdene(a.context, a.tables, company); };
        return runOnce(job, cmd, argc, argv, company);
    }
    if (!cmd.job.isEmpty()) {
        const Job* job = findJob(cmd.job);
        if (!job) {
            writeErr(QStringLiteral("Bilinmeyen iş: %1\n").arg(cmd.job) + CommandLine::usage());
            return 2;
        }
        if (const int refused = serviceCodeGate(job->name, Paths(cmd.root))) return refused;
        return runOnce(*job, cmd, argc, argv);
    }
    return runResident(cmd, argc, argv);
}

int main(int argc, char** argv) {
    return vizedar_main(argc, argv);
}
