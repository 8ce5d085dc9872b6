#include "platform/zipformat.h"

namespace {

constexpr quint32 max32 = 0xFFFFFFFFu;
constexpr quint16 methodDeflate = 8;
constexpr quint16 flagUtf8 = 1u << 11;

class Bytes {
public:
    Bytes& u16(quint16 v) { return put(v, 2); }
    Bytes& u32(quint32 v) { return put(v, 4); }
    Bytes& u64(quint64 v) { return put(v, 8); }
    Bytes& raw(const QByteArray& b) {
        out += b;
        return *this;
    }
    QByteArray out;

private:
    Bytes& put(quint64 v, int n) {
        for (int i = 0; i < n; ++i)
            out += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
};

bool ascii(const QByteArray& name) {
    for (const char c : name)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

quint16 flags(const ZipEntryHeader& e) {
    return ascii(e.name) ? 0 : flagUtf8;
}
// 2.0 for deflate, 4.5 for ZIP64.
quint16 versionNeeded(const ZipEntryHeader& e) {
    return e.zip64 ? 45 : 20;
}

// MS-DOS date and time of the local clock; the format starts in 1980.
quint32 dosDateTime(const QDateTime& when) {
    QDateTime t = when.isValid() ? when.toLocalTime() : QDateTime::currentDateTime();
    if (t.date().year() < 1980) return (1u << 5 | 1u) << 16;
    if (t.date().year() > 2107) t = QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58));
    const QDate d = t.date();
    const QTime h = t.time();
    const quint32 date = quint32(d.year() - 1980) << 9 | quint32(d.month()) << 5 | quint32(d.day());
    const quint32 time = quint32(h.hour()) << 11 | quint32(h.minute()) << 5 | quint32(h.second() / 2);
    return date << 16 | time;
}

// The fields both headers share, from "version needed" to the name's length.
void common(Bytes& b, const ZipEntryHeader& e) {
    const quint32 stamp = dosDateTime(e.modified);
    b.u16(versionNeeded(e)).u16(flags(e)).u16(methodDeflate).u16(stamp & 0xFFFF).u16(stamp >> 16).u32(e.crc);
    if (e.zip64)
        b.u32(max32).u32(max32);
    else
        b.u32(quint32(e.compressedSize)).u32(quint32(e.size));
    b.u16(quint16(e.name.size()));
}

QByteArray zip64Sizes(const ZipEntryHeader& e) {
    if (!e.zip64) return QByteArray();
    Bytes x;
    x.u16(0x0001).u16(16).u64(e.size).u64(e.compressedSize);
    return x.out;
}

} // namespace

bool needsZip64(quint64 size) {
    // Deflate grows data that does not compress by a few bytes per block; keep well clear.
    return size >= max32 - max32 / 64;
}

QByteArray localHeader(const ZipEntryHeader& e) {
    Bytes b;
    b.u32(0x04034b50);
    common(b, e);
    const QByteArray extra = zip64Sizes(e);
    b.u16(quint16(extra.size())).raw(e.name).raw(extra);
    return b.out;
}

QByteArray archiveTrailer(const ZipEntryHeader& e, quint64 dataEnd) {
    Bytes b;
    const QByteArray extra = zip64Sizes(e);
    // Made on Unix, with the file mode rw-r--r--: unzip takes names of an MS-DOS-made entry for
    // the OEM code page even when they carry the UTF-8 flag, and would garble Turkish letters.
    b.u32(0x02014b50).u16(quint16(3u << 8 | versionNeeded(e)));
    common(b, e);
    // No comment, disk 0, a regular file, the entry at offset 0.
    constexpr quint32 regularFile = 0100644;
    b.u16(quint16(extra.size())).u16(0).u16(0).u16(0).u32(regularFile << 16).u32(0).raw(e.name).raw(extra);
    const quint64 directorySize = quint64(b.out.size());
    const quint64 directoryOffset = dataEnd;
    const bool offsetFits = directoryOffset < max32;

    if (e.zip64) {
        const quint64 recordOffset = directoryOffset + directorySize;
        // ZIP64 end of central directory record (44 bytes after its size field), then its locator.
        b.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0).u64(1).u64(1).u64(directorySize).u64(directoryOffset);
        b.u32(0x07064b50).u32(0).u64(recordOffset).u32(1);
    } else if (!offsetFits) {
        return QByteArray();
    }
    b.u32(0x06054b50).u16(0).u16(0).u16(1).u16(1).u32(quint32(directorySize));
    b.u32(offsetFits ? quint32(directoryOffset) : max32).u16(0);
    return b.out;
}
