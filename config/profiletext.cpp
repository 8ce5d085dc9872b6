/*
 * Finds the encoding of an initialisation file from its bytes, and turns text back into bytes of a
 * given encoding. Decoding looks for a byte-order mark first, then for the zero bytes of unmarked
 * UTF-16, then for valid UTF-8, and falls back to Windows-1254. The encoding found travels with
 * the text, so that a writer can save the file in the form it had.
 */
#include "config/profiletext.h"

#include "config/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
std::optional<QString> strictly(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // Stateless makes a sequence cut off at the end an error instead of something kept for a next
    // call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // The decoding runs when the result becomes a QString, so hasError tells something only after
    // this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}
} // namespace

std::optional<ProfileText> decodeProfileText(const QByteArray& bytes) {
    const QByteArrayView all(bytes);
    // A failed decoding stays empty here, so a file with a mark is not tried in another encoding.
    auto as = [](std::optional<QString> text, ProfileEncoding e) -> std::optional<ProfileText> {
        if (!text) return std::nullopt;
        return ProfileText{std::move(*text), e};
    };
    if (all.startsWith("\xFF\xFE"))
        return bytes.size() % 2 ? std::nullopt
                                : as(strictly(QStringConverter::Utf16LE, all.sliced(2)), ProfileEncoding::Utf16Le);
    if (all.startsWith("\xFE\xFF"))
        return bytes.size() % 2 ? std::nullopt
                                : as(strictly(QStringConverter::Utf16BE, all.sliced(2)), ProfileEncoding::Utf16Be);
    if (all.startsWith("\xEF\xBB\xBF"))
        return as(strictly(QStringConverter::Utf8, all.sliced(3)), ProfileEncoding::Utf8Bom);
    // UTF-16 saved without its mark, as the system's own reader guesses it: mostly Latin text, so
    // the high bytes are zero in at least every other character and the low bytes never.
    if (bytes.size() % 2 == 0 && bytes.contains('\0')) {
        // Counts zero bytes at even and odd offsets. "a=1" in little endian is 61 00 3D 00 31 00:
        // none at even offsets, three at odd ones, and 3 * 2 >= 3 pairs, so it is Utf16LeBare.
        qsizetype highZero[2] = {0, 0};
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\0') ++highZero[i % 2];
        const qsizetype pairs = bytes.size() / 2;
        if (highZero[0] == 0 && highZero[1] * 2 >= pairs)
            return as(strictly(QStringConverter::Utf16LE, all), ProfileEncoding::Utf16LeBare);
        if (highZero[1] == 0 && highZero[0] * 2 >= pairs)
            return as(strictly(QStringConverter::Utf16BE, all), ProfileEncoding::Utf16BeBare);
    }
    // Pure ASCII reads the same either way and is reported as Windows-1254, so letters added later
    // are written in that code page.
    bool ascii = true;
    for (const char ch : bytes)
        if (uchar(ch) >= 0x80) {
            ascii = false;
            break;
        }
    // Windows-1254 letters seldom form valid UTF-8: the byte FE, its "ş", never occurs there, so
    // such a file goes on to the fallback.
    if (!ascii)
        if (std::optional<QString> utf8 = strictly(QStringConverter::Utf8, all))
            return ProfileText{std::move(*utf8), ProfileEncoding::Utf8};
    return ProfileText{fromWindows1254(bytes), ProfileEncoding::Windows1254};
}

QByteArray encodeProfileText(const QString& text, ProfileEncoding encoding) {
    switch (encoding) {
    case ProfileEncoding::Windows1254:
        // No loss is reported from here; writeProfileValue checks the text with toWindows1254Exact
        // beforehand.
        return toWindows1254(text);
    case ProfileEncoding::Utf8:
        return text.toUtf8();
    case ProfileEncoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case ProfileEncoding::Utf16Le:
    case ProfileEncoding::Utf16Be:
    case ProfileEncoding::Utf16LeBare:
    case ProfileEncoding::Utf16BeBare: {
        const bool little = encoding == ProfileEncoding::Utf16Le || encoding == ProfileEncoding::Utf16LeBare;
        const bool mark = encoding == ProfileEncoding::Utf16Le || encoding == ProfileEncoding::Utf16Be;
        // The bare forms get no mark, as the file had none when it was read.
        QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return encoder.encode(text);
    }
    }
    return {};
}
