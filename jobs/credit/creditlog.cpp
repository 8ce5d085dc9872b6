#include "jobs/credit/creditlog.h"

#include "config/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

QString creditLogFile(const Paths& paths, const QDate& day) {
    return paths.fixed(QStringLiteral("C:\\TERVANSQL\\LOG\\") + day.toString(QStringLiteral("ddMMyyyy")) +
                       QStringLiteral(".log"));
}

QString creditLogStamp(const QDateTime& t, StampOrder order) {
    const QString date =
        t.date().toString(order == StampOrder::DayFirst ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
    // The C locale, so the marks are AM and PM whatever the station's language.
    return date + QLatin1Char(' ') + QLocale::c().toString(t.time(), QStringLiteral("hh:mm:ss AP"));
}

namespace {
// A control character in a code or title (a CR LF above all) would start a line of its own.
QString oneLine(const QString& text) {
    QString out = text.trimmed();
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return out;
}
} // namespace

QString creditLogLine(const QString& stamp, const QString& kod, const QString& unvan, const Decimal& balance) {
    return stamp + QLatin1Char('-') + oneLine(kod) + QLatin1Char('-') + oneLine(unvan) + QLatin1Char('-') +
           balance.rounded(0).toFixed(0) + QStringLiteral("\r\n");
}

Result<> appendCreditLog(const QString& file, const QString& line) {
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) return failed(QStringLiteral("Klasör oluşturulamadı: ") + folder);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return failed(f.fileName() + QStringLiteral(": ") + f.errorString());
    const QByteArray bytes = toWindows1254(line);
    const qint64 before = f.size();
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString error = f.fileName() + QStringLiteral(": ") + f.errorString();
        // A partial line is cut back, so the file holds whole lines only.
        f.resize(before);
        return failed(error);
    }
    return {};
}

CreditLogMark::CreditLogMark(const QString& f) : file(f) {
    const QFileInfo info(f);
    existed = info.exists();
    size = existed ? info.size() : 0;
}

void CreditLogMark::restore() const {
    if (existed)
        QFile::resize(file, size);
    else
        QFile::remove(file);
}
