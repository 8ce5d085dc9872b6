/*
 * Turns the installation's INI file into one InstallSettings value, starting from the defaults and
 * replacing only what the file gives in usable form. Only a failure to read the file itself makes
 * read() fail, and load() turns even that into plain defaults. Most unusable entries are passed
 * over silently; those of the pump password and the mail section also leave a text in pumpError or
 * mail.error. The service code hash is the one value written back from here.
 */
#include "config/installsettings.h"

#include "config/credentials.h"
#include "config/profilereader.h"
#include "config/profilewriter.h"

#include <QTime>

namespace {
// A positive whole number within `max`, else the default stays.
template <class T>
void readNumber(const ProfileReader& ini, const char* entry, T& target, long long max, const char* section = "ftp",
                long long min = 1) {
    const auto v = ini.value(QString::fromLatin1(section), QString::fromLatin1(entry));
    if (!v) return;
    bool ok = false;
    const long long n = v->trimmed().toLongLong(&ok);
    // Anything else leaves the target as it was: a port of 70000 against a limit of 65535, a text
    // such as "21x", or a value below `min`. The range is checked on the wide number, before the
    // cast to T.
    if (ok && n >= min && n <= max) target = T(n);
}
void readStation(const ProfileReader& ini, InstallSettings& s) {
    // simplified() also reduces runs of blanks inside the name to one; the folder is only trimmed,
    // as inner blanks can belong to a path.
    if (auto v = ini.value(QStringLiteral("station"), QStringLiteral("name"))) s.stationName = v->simplified();
    if (auto v = ini.value(QStringLiteral("monitor"), QStringLiteral("folder"))) s.monitorFolder = v->trimmed();
}

// An address without anything that could end a header or add a recipient.
bool plainAddress(const QString& a) {
    if (a.isEmpty() || a.size() > 254 || !a.contains(QLatin1Char('@'))) return false;
    // Below 0x21 lie the space and the control characters, line breaks among them, which could
    // start a new header line. The comma is refused too, since it separates recipients.
    for (const QChar c : a)
        if (c.unicode() < 0x21 || c.unicode() == 0x7f || QStringLiteral("<>,;:\\\"()[]").contains(c)) return false;
    return true;
}

void readMail(const ProfileReader& ini, InstallSettings::Mail& m) {
    const QString sec = QStringLiteral("mail");
    auto text = [&](const char* entry) { return ini.value(sec, QString::fromLatin1(entry)).value_or(QString()); };
    // Keeps the first complaint only, so the order of the checks decides which entry is named.
    // Reading goes on afterwards, and the message carries the entry's name but not its value.
    auto refuse = [&](const char* entry) {
        if (m.error.isEmpty())
            m.error = QStringLiteral("ruradiz.ini: [mail] '%1' değeri kullanılamıyor.").arg(QLatin1String(entry));
    };
    m.server = text("server").trimmed();
    // User and password are not trimmed here, unlike the server, as blanks may belong to them.
    m.user = text("user");
    m.password = text("password");
    m.caFile = text("ca_file").trimmed();
    if (const QString p = text("port").trimmed(); !p.isEmpty()) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (ok && n > 0 && n <= 65535)
            m.port = n;
        else
            refuse("port");
    }
    if (const QString t = text("tls").trimmed().toLower(); t == QLatin1String("ssl"))
        m.tls = InstallSettings::Mail::Tls::Implicit;
    else if (t == QLatin1String("none"))
        m.tls = InstallSettings::Mail::Tls::None;
    else if (!t.isEmpty() && t != QLatin1String("starttls"))
        refuse("tls"); // starttls stays: never less protection than asked for
    if (const QString o = text("on").trimmed().toLower(); o == QLatin1String("always"))
        m.on = InstallSettings::Mail::When::Always;
    else if (o == QLatin1String("off"))
        m.on = InstallSettings::Mail::When::Off;
    else if (!o.isEmpty() && o != QLatin1String("failure"))
        refuse("on");
    if (const QString d = text("daily").trimmed(); !d.isEmpty()) {
        // "HH" wants two digits, so "07:30" is read here and "7:30" by the second form. If both
        // fail, `daily` is left as an invalid time.
        m.daily = QTime::fromString(d, QStringLiteral("HH:mm"));
        if (!m.daily.isValid()) m.daily = QTime::fromString(d, QStringLiteral("H:mm"));
        if (!m.daily.isValid()) refuse("daily");
    }
    m.from = text("from").trimmed();
    if (!m.from.isEmpty() && !plainAddress(m.from)) {
        refuse("from");
        // Cleared so that a refused sender cannot be used later. The check for an empty sender at
        // the end then changes nothing, because the error is already set.
        m.from.clear();
    }
    // Each part stands for itself: a bad address is refused while the good ones are still added,
    // and blank parts are passed over.
    for (const QString& part : text("to").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        if (a.isEmpty()) continue;
        if (plainAddress(a))
            m.to << a;
        else
            refuse("to");
    }
    // Without a server, missing addresses are no mistake. Complaints about entries that were given
    // and could not be used remain.
    if (m.server.isEmpty()) return;
    if (m.from.isEmpty()) refuse("from");
    if (m.to.isEmpty()) refuse("to");
}
} // namespace

InstallSettings InstallSettings::load(const QString& path) {
    // For callers that need settings in any case: the read error is dropped here, so whoever has
    // to report it calls read().
    return read(path).value_or(InstallSettings());
}

Result<InstallSettings> InstallSettings::read(const QString& path) {
    const Result<ProfileReader> file = ProfileReader::read(path);
    if (!file) return std::unexpected(file.error());
    const ProfileReader& ini = *file;
    InstallSettings s;
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("driver")); v && !v->isEmpty()) s.odbcDriver = *v;
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("split_port")))
        s.splitPort = (*v == QLatin1String("1") || v->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    if (auto v = ini.value(QStringLiteral("odbc"), QStringLiteral("extra"))) s.odbcExtra = *v;
    if (auto v = ini.value(QStringLiteral("pump"), QStringLiteral("user"))) s.pumpUser = *v;
    // This password is stored as hexadecimal, while those of the update, mail and offsite sections
    // are taken as they stand. A malformed one leaves pumpPassword at its default.
    if (auto v = ini.value(QStringLiteral("pump"), QStringLiteral("password"))) {
        if (auto decoded = decodeHexPassword(*v))
            s.pumpPassword = *decoded;
        else
            s.pumpError = QStringLiteral("ruradiz.ini: [pump] 'password' değeri onaltılık (hex) biçimde değil.");
    }
    // Reported only when the password has not already set an error, so the earlier text is not
    // overwritten.
    if (s.pumpUser.isEmpty() && s.pumpError.isEmpty())
        s.pumpError = QStringLiteral("ruradiz.ini: [pump] 'user' girilmemiş.");

    const QString up = QStringLiteral("update");
    // An entry that is present but empty counts as absent, so the default stays.
    auto text = [&](const QString& section, const char* entry, QString& into) {
        if (auto v = ini.value(section, QString::fromLatin1(entry)); v && !v->isEmpty()) into = *v;
    };
    text(up, "host", s.update.host);
    text(up, "port", s.update.port);
    text(up, "user", s.update.user);
    text(up, "password", s.update.password);
    text(up, "folder", s.update.folder);
    const QString renewal = QStringLiteral("renewal");
    if (auto v = ini.value(renewal, QStringLiteral("public_key"))) {
        // fromHex skips characters that are not hexadecimal digits instead of failing. Turning the
        // key back into text and comparing catches this: 64 digits with blanks between them still
        // decode to 32 bytes but are refused.
        const QByteArray key = QByteArray::fromHex(v->toLatin1());
        // A key of the wrong length is no key: nothing will verify, nothing will be installed.
        if (key.size() == 32 && key.toHex() == v->toLatin1().toLower()) s.renewalKey = key;
    }
    text(renewal, "service_code_hash", s.serviceCodeHash);
    if (auto v = ini.value(QStringLiteral("ui"), QStringLiteral("message_timeout"))) {
        bool ok = false;
        const int seconds = v->trimmed().toInt(&ok);
        if (ok && seconds > 0) s.messageTimeoutSeconds = seconds;
    }
    if (auto v = ini.value(QStringLiteral("ui"), QStringLiteral("quit_wait"))) {
        bool ok = false;
        const int seconds = v->trimmed().toInt(&ok);
        // Zero is accepted here, whereas the message timeout above must be at least 1.
        if (ok && seconds >= 0) s.quitWaitSeconds = seconds;
    }
    const QString backup = QStringLiteral("backup");
    if (auto v = ini.value(backup, QStringLiteral("zip_threads"))) {
        bool ok = false;
        const int n = v->trimmed().toInt(&ok);
        // Each thread holds about 1.5 MiB; more than 64 helps no station.
        if (ok && n > 0 && n <= 64) s.zipThreads = n;
    }
    if (auto v = ini.value(backup, QStringLiteral("verify"))) {
        const QString t = v->trimmed();
        // Only "0" and "false" switch the check off; a mistyped value such as "no" leaves the
        // default in place.
        if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            s.verifyBackups = false;
    }
    if (auto v = ini.value(backup, QStringLiteral("keep_bak"))) {
        const QString t = v->trimmed();
        if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) s.keepBak = false;
    }
    if (auto v = ini.value(backup, QStringLiteral("restore_test"))) {
        // Kept as text, but only after it has parsed as a time. The hour needs two digits, unlike
        // the daily time of the mail section.
        const QTime t = QTime::fromString(v->trimmed(), QStringLiteral("HH:mm"));
        if (t.isValid()) s.restoreTestTime = t.toString(QStringLiteral("HH:mm"));
    }
    readNumber(ini, "keep_days", s.keepDays, 36500, "backup");
    // The last argument lowers the minimum, so 0 is a valid setting here; keep_days above must be
    // at least 1.
    readNumber(ini, "keep_min", s.keepMin, 1000, "backup", 0);
    // Calls that name no section read from "ftp".
    readNumber(ini, "port", s.ftpPort, 65535);
    readNumber(ini, "connect_timeout", s.ftpConnectTimeout, 3600);
    readNumber(ini, "stall_timeout", s.ftpStallTimeout, 3600);
    readNumber(ini, "min_rate", s.ftpMinRate, 1LL << 30);
    readNumber(ini, "connect_timeout", s.update.connectTimeout, 3600, "update");
    readNumber(ini, "stall_timeout", s.update.stallTimeout, 3600, "update");
    readNumber(ini, "min_rate", s.update.minRate, 1LL << 30, "update");
    readNumber(ini, "keep_days", s.logKeepDays, 36500, "log");
    readNumber(ini, "warn_after_days", s.warnAfterDays, 3650, "backup", 0);
    const QString off = QStringLiteral("offsite");
    if (auto v = ini.value(off, QStringLiteral("target"))) s.offsite.target = v->trimmed();
    text(off, "user", s.offsite.user);
    text(off, "password", s.offsite.password);
    if (auto v = ini.value(off, QStringLiteral("ca_file"))) s.offsite.caFile = v->trimmed();
    // Any value that is present decides: "1" and "true" switch it on, everything else switches it
    // off. The default holds only when the entry is absent.
    if (auto v = ini.value(off, QStringLiteral("tls")))
        s.offsite.tls = (v->trimmed() == QLatin1String("1") ||
                         v->trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    readNumber(ini, "keep_days", s.offsite.keepDays, 36500, "offsite", 0);
    // The rule of the backups at home, unless the copies have their own.
    readNumber(ini, "keep_min", s.offsite.keepMin, 1000, "backup", 0);
    readNumber(ini, "keep_min", s.offsite.keepMin, 1000, "offsite", 0);
    readNumber(ini, "warn_after_days", s.offsite.warnAfterDays, 3650, "offsite", 0);
    if (auto v = ini.value(QStringLiteral("schedule"), QStringLiteral("catch_up")))
        s.catchUp = (v->trimmed() == QLatin1String("1") ||
                     v->trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    readStation(ini, s);
    readMail(ini, s.mail);
    return s;
}

Result<> InstallSettings::storeServiceCodeHash(const QString& path, const QString& hash, const OwnerOnly& ownerOnly) {
    // Section and entry must match what read() looks up for serviceCodeHash. Only the file is
    // written, so settings loaded earlier keep the old hash until they are read again.
    return writeProfileValue(path, QStringLiteral("renewal"), QStringLiteral("service_code_hash"), hash.toLatin1(),
                             ownerOnly);
}
