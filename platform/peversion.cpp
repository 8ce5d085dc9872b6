/*
 * Digs the product name and version out of a PE image held in memory. parseVersionResource goes
 * from the DOS header to the PE header, the data directory and the section table, then down the
 * resource tree to the version data, which it reads as nested blocks. The offsets come from the
 * file, so ranges are checked with Bytes::has or against an already checked limit before u16 and
 * u32 read them. readVersionResource loads the file, within a size limit, and passes it on.
 */
#include "platform/peversion.h"

#include <QFile>
#include <vector>

namespace {
constexpr quint32 rtVersion = 16;
constexpr quint32 fixedSignature = 0xFEEF04BD;
// Larger files are not the product's programs; do not read them into memory.
constexpr qint64 maxImage = 512LL * 1024 * 1024;

// Little-endian reads from the image. It keeps a reference, so the array must outlive it, and u16
// and u32 check nothing themselves.
class Bytes {
public:
    explicit Bytes(const QByteArray& b) : data(b) {}
    // The length is subtracted from the size, so a huge offset cannot overflow a sum. With 64
    // bytes, offset 60 and length 8 fail because 60 > 56.
    bool has(qint64 off, qint64 len) const { return off >= 0 && len >= 0 && off <= data.size() - len; }
    quint16 u16(qint64 off) const { return quint16(quint8(data[off])) | quint16(quint8(data[off + 1])) << 8; }
    quint32 u32(qint64 off) const { return quint32(u16(off)) | quint32(u16(off + 2)) << 16; }
    const QByteArray& data;
};

// va and size place the section in memory, raw and rawSize in the file.
struct Section {
    quint32 va, size, raw, rawSize;
};

// A block of the version resource: wLength, wValueLength, wType, key, value, children.
struct Block {
    qint64 start = 0, end = 0;
    QString key;
    qint64 value = 0; // offset of the value
    quint16 valueLength = 0;
    quint16 type = 0;
    qint64 children = 0; // offset of the first child
};

// Rounds up to four bytes counted from base, not from the start of the file: base 1002 and offset
// 1009 give 1010.
qint64 align4(qint64 base, qint64 off) {
    return base + ((off - base + 3) & ~qint64(3));
}

// Reads one block that must lie wholly before limit. A length under 6, which could not hold the
// three header fields, or a key without its terminator inside the block gives nothing.
std::optional<Block> block(const Bytes& b, qint64 base, qint64 off, qint64 limit) {
    if (!b.has(off, 6) || off + 6 > limit) return std::nullopt;
    Block k;
    k.start = off;
    const quint16 length = b.u16(off);
    k.valueLength = b.u16(off + 2);
    k.type = b.u16(off + 4);
    if (length < 6 || off + length > limit) return std::nullopt;
    k.end = off + length;
    qint64 p = off + 6;
    QString key;
    for (;; p += 2) {
        if (p + 2 > k.end) return std::nullopt;
        const quint16 c = b.u16(p);
        if (c == 0) break;
        key.append(QChar(c));
    }
    k.key = key;
    k.value = align4(base, p + 2);
    // Text values count characters, binary values bytes.
    const qint64 valueBytes = k.type == 1 ? qint64(k.valueLength) * 2 : k.valueLength;
    // A value length that overshoots is cut to the block's end, so the block simply has no
    // children.
    k.children = qMin(k.end, align4(base, k.value + valueBytes));
    if (k.value > k.end) k.value = k.end;
    return k;
}

std::vector<Block> children(const Bytes& b, qint64 base, const Block& parent) {
    std::vector<Block> out;
    qint64 p = parent.children;
    // Each block is at least 6 bytes long, so p always moves on. A broken child ends the list but
    // keeps those read before it.
    while (p < parent.end && out.size() < 4096) {
        const auto c = block(b, base, p, parent.end);
        if (!c) break;
        out.push_back(*c);
        p = align4(base, c->end);
    }
    return out;
}

// Stops at the first zero character or at end, whichever comes first; the block's declared value
// length is not used.
QString text(const Bytes& b, qint64 from, qint64 end) {
    QString s;
    for (qint64 p = from; p + 2 <= end; p += 2) {
        const quint16 c = b.u16(p);
        if (c == 0) break;
        s.append(QChar(c));
    }
    return s;
}

// The first data entry below a resource directory entry, following subdirectories.
std::optional<qint64> firstLeaf(const Bytes& b, qint64 rsrc, qint64 rsrcSize, quint32 entryData, int depth) {
    // The depth limit stops a directory that points back to itself.
    if (depth > 3) return std::nullopt;
    // The high bit marks a subdirectory; the other bits are an offset from the start of the
    // resource data.
    if (!(entryData & 0x80000000u)) return rsrc + entryData;
    const qint64 dir = rsrc + (entryData & 0x7FFFFFFFu);
    if (!b.has(dir, 16) || dir + 16 > rsrc + rsrcSize) return std::nullopt;
    const int n = b.u16(dir + 12) + b.u16(dir + 14);
    if (n == 0 || !b.has(dir + 16, 8)) return std::nullopt;
    return firstLeaf(b, rsrc, rsrcSize, b.u32(dir + 16 + 4), depth + 1);
}
} // namespace

Result<ProgramVersion> parseVersionResource(const QByteArray& image) {
    const Bytes b(image);
    auto fail = [](const char* why) { return failed(QString::fromUtf8(why)); };
    if (!b.has(0, 64) || image[0] != 'M' || image[1] != 'Z') return fail("Windows programı değil");
    const qint64 pe = b.u32(0x3C);
    if (!b.has(pe, 24) || image.mid(pe, 4) != QByteArray("PE\0\0", 4)) return fail("Windows programı değil");
    const int sectionCount = b.u16(pe + 6);
    const qint64 optional = pe + 24;
    const qint64 optionalSize = b.u16(pe + 20);
    if (!b.has(optional, 2)) return fail("bozuk program başlığı");
    const quint16 magic = b.u16(optional);
    qint64 dirCountAt = 0;
    if (magic == 0x10b)
        dirCountAt = optional + 92;
    else if (magic == 0x20b)
        dirCountAt = optional + 108;
    else
        return fail("bozuk program başlığı");
    if (!b.has(dirCountAt, 4) || dirCountAt + 4 > optional + optionalSize) return fail("bozuk program başlığı");
    const quint32 dirCount = b.u32(dirCountAt);
    // Directory entries take 8 bytes each; skipping two reaches the third, the resources, hence
    // the demand for at least three.
    const qint64 resourceDir = dirCountAt + 4 + 2 * 8;
    if (dirCount < 3 || !b.has(resourceDir, 8) || resourceDir + 8 > optional + optionalSize)
        return fail("sürüm bilgisi yok");
    const quint32 rsrcRva = b.u32(resourceDir);
    const quint32 rsrcSize = b.u32(resourceDir + 4);
    if (rsrcRva == 0 || rsrcSize == 0) return fail("sürüm bilgisi yok");

    std::vector<Section> sections;
    const qint64 table = optional + optionalSize;
    for (int i = 0; i < sectionCount && i < 96; ++i) {
        const qint64 s = table + qint64(i) * 40;
        if (!b.has(s, 40)) return fail("bozuk bölüm tablosu");
        sections.push_back({b.u32(s + 12), b.u32(s + 8), b.u32(s + 20), b.u32(s + 16)});
    }
    // Turns a memory address into a file offset. With va 0x3000 and raw 0x1200, address 0x3050
    // gives 0x1250. Bytes past rawSize exist only in memory, so a range reaching there gives
    // nothing.
    auto offsetOf = [&](quint32 rva, quint32 len) -> std::optional<qint64> {
        for (const Section& s : sections) {
            const quint32 span = qMax(s.size, s.rawSize);
            if (rva >= s.va && qint64(rva) - s.va < span) {
                const qint64 off = qint64(rva) - s.va + s.raw;
                if (qint64(rva) - s.va + len > s.rawSize || !b.has(off, len)) return std::nullopt;
                return off;
            }
        }
        return std::nullopt;
    };

    const auto rsrc = offsetOf(rsrcRva, 16);
    if (!rsrc) return fail("bozuk kaynak bölümü");
    const int named = b.u16(*rsrc + 12);
    const int ids = b.u16(*rsrc + 14);
    std::optional<qint64> leaf;
    // Named entries come first in the directory and are skipped, since the version type is
    // identified by number.
    for (int i = named; i < named + ids; ++i) {
        const qint64 e = *rsrc + 16 + qint64(i) * 8;
        if (!b.has(e, 8) || e + 8 > *rsrc + rsrcSize) break;
        if (b.u32(e) == rtVersion) {
            leaf = firstLeaf(b, *rsrc, rsrcSize, b.u32(e + 4), 0);
            break;
        }
    }
    if (!leaf) return fail("sürüm bilgisi yok");
    if (!b.has(*leaf, 16) || *leaf + 16 > *rsrc + rsrcSize) return fail("bozuk kaynak bölümü");
    // Unlike the directory offsets, this is a memory address and has to go through the section
    // table again.
    const quint32 dataRva = b.u32(*leaf);
    const quint32 dataSize = b.u32(*leaf + 4);
    const auto data = offsetOf(dataRva, dataSize);
    if (!data) return fail("bozuk sürüm bilgisi");

    // Block alignment is counted from here.
    const qint64 base = *data;
    const auto root = block(b, base, base, base + dataSize);
    if (!root || root->key != QLatin1String("VS_VERSION_INFO")) return fail("bozuk sürüm bilgisi");
    ProgramVersion v;
    if (root->valueLength >= 52 && b.has(root->value, 52) && b.u32(root->value) == fixedSignature) {
        // Each number holds two parts, the high half first: 0x00020005 gives 2 and 5.
        const quint32 ms = b.u32(root->value + 16);
        const quint32 ls = b.u32(root->value + 20);
        v.fixedProduct = {quint16(ms >> 16), quint16(ms & 0xFFFF), quint16(ls >> 16), quint16(ls & 0xFFFF)};
        v.hasFixed = true;
    }
    bool strings = false;
    for (const Block& info : children(b, base, *root)) {
        if (info.key != QLatin1String("StringFileInfo")) continue;
        const std::vector<Block> tables = children(b, base, info);
        if (tables.empty()) continue;
        // A string table is enough for success even if it lacks both names; they then stay empty.
        strings = true;
        for (const Block& s : children(b, base, tables.front())) {
            if (s.key == QLatin1String("ProductName"))
                v.productName = text(b, s.value, s.end);
            else if (s.key == QLatin1String("ProductVersion"))
                v.productVersion = text(b, s.value, s.end);
        }
        break;
    }
    if (!strings && !v.hasFixed) return fail("bozuk sürüm bilgisi");
    return v;
}

Result<ProgramVersion> readVersionResource(const QString& path) {
    QFile f(path);
    if (!f.exists()) return failed(QStringLiteral("dosya yok"));
    if (f.size() > maxImage) return failed(QStringLiteral("Windows programı değil"));
    if (!f.open(QIODevice::ReadOnly)) return failed(f.errorString());
    return parseVersionResource(f.readAll());
}
