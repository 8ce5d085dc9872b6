#include "jobs/backup/zip.h"

#include "jobs/assistant.h"
#include "platform/archiver.h"
#include "platform/prompter.h"

#include <QFileInfo>

namespace {

// The archive name drops the last four characters; without a dot there the rest of the name
// would be cut instead and another archive could be overwritten.
bool hasFourCharExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.');
}

void reportFailure(Prompter& prompter, const QString& errorText) {
    prompter.message(QStringLiteral("Yedekleme işlemi yapılamadı.!") + QStringLiteral("\r\n") + errorText,
                     QStringLiteral("Dikkat"), Prompter::Icon::Information, Prompter::Buttons::Ok);
}

} // namespace

bool zip(Assistant& a, const QString& path) {
    ZipArchiver archiver;
    return zip(a.prompter, archiver, path);
}

bool zip(Prompter& prompter, Archiver& archiver, const QString& path) {
    if (!archiver.installed()) {
        prompter.notice(QStringLiteral("WinZip programı kurulu değil.!"), 2);
        return false;
    }
    if (!hasFourCharExtension(path)) {
        reportFailure(prompter, path + QStringLiteral(": the file name has no four-character extension"));
        return false;
    }
    if (!archiver.addFile(path.left(path.size() - 4), path)) {
        reportFailure(prompter, archiver.errorText());
        return false;
    }
    return true;
}
