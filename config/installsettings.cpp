#include "config/installsettings.h"

#include "config/profilereader.h"

namespace {
// A positive whole number within `max`, else the default stays.
template <class T> void readNumber(const ProfileReader& ini, const char* entry, T& target, long long max) {
    const auto v = ini.value(QStringLiteral("ftp"), QString::fromLatin1(entry));
    if (!v)
        return;
    bool ok = false;
    const long long n = v->toLongLong(&ok);
    if (ok && n > 0 && n <= max)
        target = T(n);
}
} // namespace

InstallSettings InstallSettings::load(const QString& path) {
    InstallSettings s;
    const ProfileReader ini = ProfileReader::load(path);
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("driver")); v && !v->isEmpty())
        s.odbcDriver = *v;
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("split_port")))
        s.splitPort = (*v == QLatin1String("1") || v->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("extra")))
        s.odbcExtra = *v;
    readNumber(ini, "port", s.ftpPort, 65535);
    readNumber(ini, "connect_timeout", s.ftpConnectTimeout, 3600);
    readNumber(ini, "stall_timeout", s.ftpStallTimeout, 3600);
    return s;
}
