#include "config/installsettings.h"

#include "config/credentials.h"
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
    if (auto v = ini.value(QStringLiteral("pump"), QStringLiteral("user")))
        s.pumpUser = *v;
    if (auto v = ini.value(QStringLiteral("pump"), QStringLiteral("password"))) {
        if (auto decoded = decodeHexPassword(*v))
            s.pumpPassword = *decoded;
        else
            s.pumpError = QStringLiteral("ruradiz.ini: [pump] 'password' değeri onaltılık (hex) biçimde değil.");
    }
    if (s.pumpUser.isEmpty() && s.pumpError.isEmpty())
        s.pumpError = QStringLiteral("ruradiz.ini: [pump] 'user' girilmemiş.");
    return s;
}
