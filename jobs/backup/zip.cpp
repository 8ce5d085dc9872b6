/*
 * Packs one file into a .zip beside it and shows the user each failure. The JobContext overload
 * makes a ZipArchiver from the install settings and passes it to the other overload, which checks
 * for the archiver, then the file name, then adds the file. The hook is one per process and runs
 * last, after a successful add only.
 */
#include "jobs/backup/zip.h"

#include "jobs/jobcontext.h"
#include "platform/archiver.h"
#include "platform/prompter.h"

#include <QFileInfo>

namespace {

std::function<void(const QString&)>& archiveWritten() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// The archive name drops the last four characters; without a dot there the rest of the name
// would be cut instead and another archive could be overwritten.
bool hasFourCharExtension(const QString& path) {
    // Only the file name is tested, so a dot in a folder cannot pass, and something must stand
    // before the extension: "a.bak" passes, ".bak" and "ab.7z" do not.
    const QString name = QFileInfo(path).fileName();
    return name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.');
}

void reportFailure(Prompter& prompter, const QString& errorText) {
    prompter.message(QStringLiteral("Yedekleme işlemi yapılamadı.!") + QStringLiteral("\r\n") + errorText,
                     QStringLiteral("Dikkat"), Prompter::Icon::Information, Prompter::Buttons::Ok);
}

} // namespace

void setArchiveWrittenHook(std::function<void(const QString& archivePath)> hook) {
    archiveWritten() = std::move(hook);
}

QString archivePathOf(const QString& path) {
    return path.left(path.size() - 4) + QStringLiteral(".zip");
}

Result<> zip(const JobContext& c, const QString& path) {
    ZipArchiver archiver(c.install.zipThreads);
    return zip(c.prompter, archiver, path);
}

Result<> zip(Prompter& prompter, Archiver& archiver, const QString& path) {
    if (!archiver.installed()) {
        prompter.notice(QStringLiteral("WinZip programı kurulu değil.!"), 2);
        return failed(QStringLiteral("WinZip programı kurulu değil.!"));
    }
    if (!hasFourCharExtension(path)) {
        const QString text = path + QStringLiteral(": the file name has no four-character extension");
        reportFailure(prompter, text);
        return failed(text);
    }
    // The archiver gets the path without its extension: D:\Y\A_2024.bak is added under
    // D:\Y\A_2024.
    if (const Result<> added = archiver.addFile(path.left(path.size() - 4), path); !added) {
        const QString text = added.error().text;
        reportFailure(prompter, text);
        return failed(text);
    }
    if (archiveWritten()) archiveWritten()(archivePathOf(path));
    return {};
}
