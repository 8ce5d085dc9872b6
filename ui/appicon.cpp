#include "ui/appicon.h"

#include "platform/paths.h"

#include <QFileInfo>

// The images live in the ui library; a static library needs its resources pulled in by name.
static void loadResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

QIcon appIcon(const Paths& paths) {
    loadResources();
    const QString installed = paths.fixed(QStringLiteral("c:\\TervanVizedar\\agent.ico"));
    if (QFileInfo(installed).isFile()) {
        QIcon icon(installed);
        if (!icon.isNull() && !icon.availableSizes().isEmpty()) return icon;
    }
    return QIcon(QStringLiteral(":/agent.ico"));
}

QPixmap backgroundPicture() {
    loadResources();
    return QPixmap(QStringLiteral(":/vizedar copy.png"));
}
