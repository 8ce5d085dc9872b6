#include "config/installsettings.h"

#include "config/profilereader.h"

InstallSettings InstallSettings::load(const QString& path) {
    InstallSettings s;
    const ProfileReader ini = ProfileReader::load(path);
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("driver")); v && !v->isEmpty())
        s.odbcDriver = *v;
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("split_port")))
        s.splitPort = (*v == QLatin1String("1") || v->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("extra")))
        s.odbcExtra = *v;
    if (auto v = ini.value(QStringLiteral("ui"), QStringLiteral("message_timeout"))) {
        bool ok = false;
        const int seconds = v->trimmed().toInt(&ok);
        if (ok && seconds > 0)
            s.messageTimeoutSeconds = seconds;
    }
    return s;
}
