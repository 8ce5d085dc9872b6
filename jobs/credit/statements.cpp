/*
 * Builds the SQL texts as plain strings; amounts go through amountPicture, so one that is too wide
 * stops pushStatement before a statement exists.
 */
#include "jobs/credit/statements.h"

Result<QString> amountPicture(const Decimal& v) {
    // Rounding comes before the width check: 9999999999.999 becomes 10000000000.00, has eleven
    // digits and is refused.
    const QString text = v.rounded(2).toFixed(2);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // The sign is not a digit: -12.50 has its point at 3, which leaves 2.
    const qsizetype digits = point - (text.startsWith(QLatin1Char('-')) ? 1 : 0);
    if (point < 0 || digits > 10) return failed(text + QStringLiteral(" 9999999999.99 biçimine sığmıyor"));
    return text;
}

QString accountsStatement() {
    return QStringLiteral("select * from ad_cari");
}

QString movementsClause(long long key) {
    return QStringLiteral("where cbag=") + QString::number(key);
}

QString openSalesClause() {
    return QStringLiteral("where sturu<>'A' and entegre='False' and kredig=0");
}

// With n = 2, a row dated d at midnight counts from shift 3 on, while a row with a later Tarih
// counts whatever its shift.
QString salesStatement(const QDate& d, long long n) {
    const QString day =
        QStringLiteral("CONVERT(DATETIME,'%1 00:00:00',102)").arg(d.toString(QStringLiteral("yyyy-MM-dd")));
    return QStringLiteral("SELECT dbo.ad_Cari.ID,dbo.ad_Transec.Tutar, dbo.ad_Cari.VMID FROM dbo.ad_Transec INNER JOIN "
                          "dbo.ad_Cari ON dbo.ad_Transec.CariID = dbo.ad_Cari.ID ") +
           QStringLiteral("WHERE dbo.ad_Transec.CariTip='C' AND (dbo.ad_Transec.Tarih>%1 OR "
                          "(dbo.ad_Transec.Tarih=%1 AND dbo.ad_Transec.VardiyaNo>%2))")
               .arg(day, QString::number(n));
}

Result<QString> pushStatement(const Decimal& limit, const Decimal& balance, long long key) {
    const Result<QString> l = amountPicture(limit);
    if (!l) return l;
    const Result<QString> b = amountPicture(balance);
    if (!b) return b;
    return QStringLiteral("update ad_cari set chsatilan=0,cKrediTavan=") + *l + QStringLiteral(",chbakiye=") + *b +
           QStringLiteral(" where vmId=") + QString::number(key);
}
