/*
 * Derives the names of an integration file, its archive and its answer from one another, as text
 * work that never touches the disk. Positions carry the meaning: the last four characters are
 * taken as the extension, and the first one is replaced in an answer's name.
 */
#include "jobs/integration/names.h"

const char integrationHeader[] =
    "satir_numarasi;yasal_defter;kaynak;kategori;fis_tipi;fis_numarasi;fis_aciklamasi;evrak_no;statu;hesap;"
    "muhasebelesme_tarihi;islem_tarihi;borc;alacak;doviz_tipi;hata_kodlari";

bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

bool isIntegrationFileName(const QString& name) {
    // Without a four-character extension the archive could not be named, and a file whose rows
    // are marked would never be sent.
    const bool extension = name.size() > 4 && name.at(name.size() - 4) == QLatin1Char('.');
    return isPlainFileName(name) && extension && !name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

// Code 7 on 1 March 2024 gives "E-7-29022024.csv".
QString emptyDayName(long long code, const QDate& today) {
    return QStringLiteral("E-") + QString::number(code) + QLatin1Char('-') +
           today.addDays(-1).toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".csv");
}

// Cuts four characters unchecked, so the path must have passed isIntegrationFileName; sourceOf
// restores only a ".csv" name, since "a.txt" comes back as "a.csv".
QString archiveOf(const QString& path) {
    return path.left(path.size() - 4) + QStringLiteral(".zip");
}

QString sourceOf(const QString& archivePath) {
    return archivePath.left(archivePath.size() - 4) + QStringLiteral(".csv");
}

// "E-7-29022024.csv" is answered by "S-7-29022024.csv".
QString answerName(const QString& sentName) {
    return (QStringLiteral("S") + sentName.trimmed().mid(1)).trimmed();
}
