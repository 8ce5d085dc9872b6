/*
 * Tries the folders in order and installs the first catalogue that loads; a later folder counts
 * only when the earlier ones fail.
 */
#include "ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool loadTurkishTranslations(QCoreApplication& app) {
    // Owned by app, so an installed catalogue lives as long as it does.
    auto* translator = new QTranslator(&app);
    const QString folders[] = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QStringLiteral("/usr/share/qt6/translations"),
    };
    for (const QString& folder : folders)
        if (translator->load(QStringLiteral("qtbase_tr"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    delete translator;
    return false;
}
