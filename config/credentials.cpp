/*
 * Reads server, login and password from the settings file and decodes the password from
 * hexadecimal. A bad password entry does not stop the reading: server and user are still returned,
 * with `error` set beside them.
 */
#include "config/credentials.h"

#include "config/codepage.h"
#include "config/profilereader.h"

#include <QFileInfo>

static int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

std::optional<QString> decodeHexPassword(const QString& hex) {
    // An odd count would leave half a byte, and the loop below reads two digits at a time without
    // checking again.
    if (hex.size() % 2 != 0) return std::nullopt;
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "4B" gives 4 * 16 + 11 = 75, the letter K.
        bytes += char(hi * 16 + lo);
    }
    return fromWindows1254(bytes);
}

CredentialRead readCredentials(const QString& settingsFile) {
    CredentialRead r;
    r.fileExists = QFileInfo(settingsFile).isFile();
    // A missing file is told by fileExists alone, with `error` left empty.
    if (!r.fileExists) return r;
    const Result<ProfileReader> file = ProfileReader::read(settingsFile);
    if (!file) {
        r.error = file.error().text;
        return r;
    }
    const ProfileReader& ini = *file;
    if (auto v = ini.value(QStringLiteral("cs"), QStringLiteral("server"))) {
        r.serverRead = true;
        r.credentials.srv = *v;
    }
    if (auto v = ini.value(QStringLiteral("cs"), QStringLiteral("user"))) r.credentials.us = *v;
    if (auto v = ini.value(QStringLiteral("cs"), QStringLiteral("password"))) {
        if (auto decoded = decodeHexPassword(*v))
            r.credentials.pas = *decoded;
        else
            r.error = QStringLiteral("giris.ini: 'password' değeri onaltılık (hex) biçimde değil.");
    }
    return r;
}
