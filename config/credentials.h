#pragma once

#include <QString>
#include <optional>

// Server name, login and decoded password, as the main product's connection settings file holds them.
struct Credentials {
    QString srv;
    QString us;
    QString pas;
};

struct CredentialRead {
    bool fileExists = false;
    bool serverRead = false;
    Credentials credentials;
    // Set when an entry cannot be used; names the entry, never its value.
    QString error;
};

// Reads section "cs" of the settings file.
CredentialRead readCredentials(const QString& settingsFile);

// Two hexadecimal digits per byte, the bytes taken as Windows-1254 characters. Empty on a malformed text.
std::optional<QString> decodeHexPassword(const QString& hex);
