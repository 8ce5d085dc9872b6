/*
 * Converts between Windows-1254 bytes and QString through the single table `high`: decoding
 * indexes it by byte, encoding searches it backwards or uses an inverse built from it. Values
 * below 0x80 are the same in both and pass straight through. The two encoders differ only in how
 * they treat a character that has no byte: one writes '?', the other gives up the whole text.
 */
#include "config/codepage.h"

#include <vector>

namespace {
// 0x80..0xFF of Windows-1254; 0 marks an unassigned byte.
const char16_t high[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0,      0,      0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};
} // namespace

// Byte 0xD0 takes high[0x50], which is U+011E. An unassigned byte such as 0x81 finds 0 and becomes
// U+FFFD, so decoding never fails, but such a byte does not survive a round trip.
QString fromWindows1254(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += QChar(b);
        else
            out += QChar(high[b - 0x80] ? high[b - 0x80] : 0xFFFD);
    }
    return out;
}

QByteArray toWindows1254(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        // Stays '?' when the search finds nothing. A character outside the BMP is two UTF-16 units
        // and so gives two of them.
        char found = '?';
        for (int i = 0; i < 128; ++i)
            if (high[i] == u) {
                found = char(0x80 + i);
                break;
            }
        out += found;
    }
    return out;
}

std::optional<QByteArray> toWindows1254Exact(const QString& text) {
    // One table for all of the BMP, built once: the writer encodes many lines.
    static const std::vector<unsigned char> table = [] {
        // Zero can mean "no byte" here because the stored bytes are all 0x80 or higher.
        std::vector<unsigned char> t(0x10000, 0);
        for (int i = 0; i < 128; ++i)
            if (high[i]) t[high[i]] = static_cast<unsigned char>(0x80 + i);
        return t;
    }();
    QByteArray out;
    // One byte per UTF-16 unit, so on success the writes through `p` fill the array exactly.
    out.resize(text.size());
    char* p = out.data();
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *p++ = char(u);
            continue;
        }
        const unsigned char b = table[u];
        if (!b) return std::nullopt;
        *p++ = char(b);
    }
    return out;
}
