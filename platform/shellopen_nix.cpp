#include "platform/shellopen.h"

#include <QFileInfo>
#include <QProcess>

bool shellOpen(const QString& file, const QString& workingFolder) {
    if (!QFileInfo(file).isFile()) return false;
    // The program is started as given, with no arguments and no shell in between.
    return QProcess::startDetached(file, {}, workingFolder);
}
