#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The encodings Notepad and the main product save an initialisation file in. Without a byte-order
// mark a file is UTF-16 when it looks like it, UTF-8 when it reads as such, else Windows-1254 (the
// main product's own).
enum class ProfileEncoding { Windows1254, Utf8, Utf8Bom, Utf16Le, Utf16Be, Utf16LeBare, Utf16BeBare };

struct ProfileText {
    QString text;
    ProfileEncoding encoding = ProfileEncoding::Windows1254;
};

// Empty when the bytes are none of those: UTF-16 cut short, or a UTF-8 mark over broken UTF-8.
std::optional<ProfileText> decodeProfileText(const QByteArray& bytes);
// The text in `encoding`, with its byte-order mark where it has one.
QByteArray encodeProfileText(const QString& text, ProfileEncoding encoding);
