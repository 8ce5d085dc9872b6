#include "platform/archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/tempfiles.h"
#include "platform/zipsource.h"

namespace {

QString describe(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

} // namespace

bool ZipArchiver::addFile(const QString& archiveBase, const QString& filePath) {
    error.clear();
    const QString archivePath = archiveBase + QStringLiteral(".zip");
    const QString entryName = QFileInfo(filePath).fileName();

    if (!QFileInfo(filePath).isFile()) {
        error = filePath + QStringLiteral(": not a readable file");
        return false;
    }

    // Written under a temporary name of this program and renamed into place, so a kill in the
    // middle leaves no half archive and the next archiving here removes what it left.
    const QString folder = QFileInfo(archivePath).absolutePath();
    removeDeadTemporaries(folder, QStringLiteral("zip"));
    const QString temporary = temporaryPath(folder, QStringLiteral("zip"));

    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* archiveSource = fileSource(temporary, &e);
    if (!archiveSource) {
        error = archivePath + QStringLiteral(": ") + describe(&e);
        zip_error_fini(&e);
        return false;
    }
    // ZIP_TRUNCATE starts an empty archive but leaves the old file alone until zip_close
    // renames the finished temporary file over it.
    zip_t* za = zip_open_from_source(archiveSource, ZIP_CREATE | ZIP_TRUNCATE, &e);
    if (!za) {
        error = archivePath + QStringLiteral(": ") + describe(&e);
        zip_source_free(archiveSource);
        zip_error_fini(&e);
        return false;
    }

    zip_source_t* content = fileSource(filePath, &e);
    if (!content) {
        error = filePath + QStringLiteral(": ") + describe(&e);
        zip_error_fini(&e);
        zip_discard(za);
        return false;
    }
    zip_error_fini(&e);

    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index = zip_file_add(za, name.constData(), content, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        error = filePath + QStringLiteral(": ") + describe(zip_get_error(za));
        zip_source_free(content);
        zip_discard(za);
        return false;
    }
    if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, normalLevel) < 0) {
        error = archivePath + QStringLiteral(": ") + describe(zip_get_error(za));
        zip_discard(za);
        return false;
    }
    // An archive closed with no entries would be deleted by libzip, so every failure above
    // discards instead of closing; a failed close removes its temporary file.
    if (zip_close(za) < 0) {
        error = archivePath + QStringLiteral(": ") + describe(zip_get_error(za));
        zip_discard(za);
        QFile::remove(temporary);
        return false;
    }
    if (const Result<> replaced = replaceFile(temporary, archivePath); !replaced) {
        error = replaced.error().text;
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QStringList archivedNames(const QString& archivePath) {
    QStringList names;
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = fileSource(archivePath, &e);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &e) : nullptr;
    if (!za) {
        if (source) zip_source_free(source);
        zip_error_fini(&e);
        return names;
    }
    zip_error_fini(&e);
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    zip_discard(za);
    return names;
}
