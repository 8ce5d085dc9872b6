#include "jobs/integration/statements.h"

QString linesOnDayStatement() {
    return QStringLiteral("select count(*) from ftpicerik where tarih >= ? and tarih < ?");
}

QString writtenNameStatement() {
    return QStringLiteral("select count(*) from ftpicerik where ltrim(rtrim(dosyaadi)) = ? and drm = 1");
}

QString unmarkedLineStatement(long long sno) {
    return QStringLiteral("select count(*) from ftpicerik where ltrim(rtrim(firma)) = ? and "
                          "ltrim(rtrim(dosyaadi)) = ? and sno = %1 and drm = 0")
        .arg(sno);
}

QString markStatement(const QStringList& numbers) {
    return QStringLiteral("update ftpicerik set drm = 1 where firma = ? and dosyaadi = ? and drm = 0 and sno in (") +
           numbers.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString companyOfStatement() {
    return QStringLiteral("select firma from ftpicerik where ltrim(rtrim(dosyaadi)) = ?");
}

QString unwrittenStatement() {
    return QStringLiteral("select firma, dosyaadi, icerik, sno from ftpicerik where drm = 0");
}
