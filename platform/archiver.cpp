/*
 * Packs one file into a ZIP archive of its own and reads such archives back through libzip.
 * addFile has writeArchive fill a temporary file and puts it in place only after that succeeded,
 * so a failed write does not reach the archive's name. compareArchived and extractArchived open
 * through openChecked and insist on exactly one entry, while archivedNames and archivedSize open
 * without the consistency check and report failure as an empty list or -1. The readers share no
 * state: each opens the archive itself and discards the handle before returning.
 */
#include "platform/archiver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "platform/tempfiles.h"
#include "platform/zipdeflate.h"
#include "platform/zipformat.h"
#include "platform/zipsource.h"

namespace {

QString fileError(const QFile& f) {
    return f.fileName() + QStringLiteral(": ") + f.errorString();
}

// QFile::write may take fewer bytes than offered, so the rest is offered again until nothing is
// left. A result of 0 counts as failure, as the loop could otherwise spin forever; a size of 0
// succeeds without a write.
bool writeAll(QFile& f, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 n = f.write(data, size);
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

bool writeAll(QFile& f, const QByteArray& bytes) {
    return writeAll(f, bytes.constData(), bytes.size());
}

// The one entry, written whole into `out`; a Failure with the reason. Write errors name
// the archive, not the temporary file it is written as.
Result<> writeArchive(QFile& in, QFile& out, const QString& archivePath, const QString& entryName, int threads) {
    // The error string is read when the lambda is called, so it describes the write that has just
    // failed.
    const auto outError = [&] { return archivePath + QStringLiteral(": ") + out.errorString(); };
    const quint64 size = quint64(in.size());
    ZipEntryHeader entry;
    entry.name = entryName.toUtf8();
    entry.modified = QFileInfo(in).lastModified();
    // Fixed from the input size before compression, because it decides the form of the local
    // header, which is later overwritten in place and must keep its length.
    entry.zip64 = needsZip64(size);
    // CRC and compressed size are not known yet; this header reserves their room at the start of
    // the file.
    const QByteArray placeholder = localHeader(entry);
    if (!writeAll(out, placeholder)) return failed(outError());

    DeflateIo io;
    io.read = [&](char* into, qint64 max) { return in.read(into, max); };
    io.write = [&](const char* data, qint64 n) { return writeAll(out, data, n); };
    io.readError = [&] { return fileError(in); };
    io.writeError = outError;
    const Result<Deflated> deflated = deflateParallel(io, size, threads, ZipArchiver::normalLevel);
    if (!deflated) return std::unexpected(deflated.error());
    const Deflated& r = *deflated;
    entry.crc = r.crc;
    entry.size = r.bytesIn;
    entry.compressedSize = r.bytesOut;
    // Data that does not compress can come out larger than it went in, so an input just under the
    // limit may still overflow the 32-bit field. The value 0xFFFFFFFF itself is excluded too,
    // since ZIP reserves it to point to the zip64 field.
    if (!entry.zip64 && entry.compressedSize >= 0xFFFFFFFFu)
        return failed(in.fileName() + QStringLiteral(": compressed data too large for its header"));

    // The entry starts at offset 0, so its data ends at header plus compressed bytes: a 40-byte
    // header and 1000 bytes of data give 1040, where the trailer begins.
    const quint64 dataEnd = quint64(placeholder.size()) + r.bytesOut;
    const QByteArray trailer = archiveTrailer(entry, dataEnd);
    if (trailer.isEmpty() || !writeAll(out, trailer)) return failed(outError());
    // The sizes and CRC go into the local header in place, so readers that trust it (streaming
    // unzippers) need no data descriptor.
    if (!out.seek(0) || !writeAll(out, localHeader(entry)) || !out.flush()) return failed(outError());
    return {};
}

} // namespace

ZipArchiver::ZipArchiver(int threads) : threads(threads > 0 ? threads : defaultDeflateThreads()) {}

Result<> ZipArchiver::addFile(const QString& archiveBase, const QString& filePath) {
    // The suffix is added to whatever name is given: a base of x.bak becomes x.bak.zip.
    const QString archivePath = archiveBase + QStringLiteral(".zip");
    const QString entryName = QFileInfo(filePath).fileName();

    QFile in(filePath);
    if (!QFileInfo(filePath).isFile() || !in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return failed(filePath + QStringLiteral(": not a readable file"));
    }

    // Written under a temporary name of this program and renamed into place, so a kill in the
    // middle leaves no half archive and the next archiving here removes what it left.
    const QString folder = QFileInfo(archivePath).absolutePath();
    removeDeadTemporaries(folder, QStringLiteral("zip"));
    const QString temporary = temporaryPath(folder, QStringLiteral("zip"));

    QFile out(temporary);
    // Unbuffered: a full disk shows at the write that meets it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        return failed(archivePath + QStringLiteral(": ") + out.errorString());
    }
    Result<> written = writeArchive(in, out, archivePath, entryName, threads);
    // Closed before the rename, because Windows does not normally rename a file that is held open,
    // and because closing can still report an error.
    out.close();
    if (written && out.error() != QFileDevice::NoError)
        written = failed(archivePath + QStringLiteral(": ") + out.errorString());
    if (written) written = replaceFile(temporary, archivePath);
    // Covers a failed write, close or rename alike.
    if (!written) QFile::remove(temporary);
    return written;
}

// The archive opened for reading with its structure checked.
static Result<zip_t*> openChecked(const QString& archivePath) {
    // The caller owns the returned handle and must discard it. libzip takes over the source only
    // when the open succeeds, so on failure it is freed here. The message is copied before
    // zip_error_fini, which releases the error's text.
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = fileSource(archivePath, &e);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &e) : nullptr;
    if (!za) {
        if (source) zip_source_free(source);
        const QString why = archivePath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return failed(why);
    }
    zip_error_fini(&e);
    return za;
}

// An archive that cannot be opened and one without entries both give an empty list, so the caller
// cannot tell them apart. Entries whose name cannot be read are left out.
QStringList archivedNames(const QString& archivePath) {
    QStringList names;
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = fileSource(archivePath, &e);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &e) : nullptr;
    if (!za) {
        if (source) zip_source_free(source);
        zip_error_fini(&e);
        return names;
    }
    zip_error_fini(&e);
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    zip_discard(za);
    return names;
}

// Compares the single entry with the file byte by byte, after the cheaper checks of name and size.
// The expected name is the file's name without its folder, as addFile stores it.
Result<> compareArchived(const QString& archivePath, const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return failed(fileError(file));
    const Result<zip_t*> opened = openChecked(archivePath);
    if (!opened) return std::unexpected(opened.error());
    zip_t* za = *opened;
    // Declared before the guard of the entry and so destroyed after it: the entry is closed while
    // the archive is still open.
    struct Discard {
        zip_t* za;
        ~Discard() { zip_discard(za); }
    } discard{za};
    const auto zipError = [&] {
        return failed(archivePath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(za)));
    };

    const QByteArray name = QFileInfo(filePath).fileName().toUtf8();
    zip_stat_t st;
    if (zip_get_num_entries(za, 0) != 1 || zip_stat_index(za, 0, 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME) ||
        name != st.name)
        return failed(archivePath + QStringLiteral(": arşivde yalnız ") + QString::fromUtf8(name) +
                      QStringLiteral(" olmalı"));
    // libzip fills only the fields flagged in valid, so the flag is tested before the size is
    // used.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size != quint64(file.size()))
        return failed(archivePath + QStringLiteral(": arşivdeki boyut dosyanınkinden farklı"));
    zip_file_t* entry = zip_fopen_index(za, 0, 0);
    if (!entry) return zipError();
    struct Close {
        zip_file_t* f;
        ~Close() { zip_fclose(f); }
    } close{entry};

    constexpr qint64 chunk = 1 << 20;
    QByteArray packed(chunk, Qt::Uninitialized), plain(chunk, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(entry, packed.data(), chunk);
        if (n < 0) return failed(archivePath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(entry)));
        // The file may return less than the entry did, so it is read until both blocks are equally
        // long: for n = 1048576 a first read of 600000 is followed by one for 448576. If the file
        // ends early, got stays below n and the comparison fails.
        qint64 got = 0;
        while (got < n) {
            const qint64 r = file.read(plain.data() + got, n - got);
            if (r < 0) return failed(fileError(file));
            if (r == 0) break;
            got += r;
        }
        if (got != n || std::memcmp(packed.constData(), plain.constData(), size_t(n)) != 0)
            return failed(archivePath + QStringLiteral(": arşivdeki veri dosyadakinden farklı"));
        if (n == 0) break;
    }
    // The sizes matched at the start, but the file may have grown since; only a read of 0 bytes
    // here shows that it ends with the entry.
    char probe;
    if (file.read(&probe, 1) != 0) return failed(archivePath + QStringLiteral(": arşivdeki veri dosyadakinden kısa"));
    return {};
}

// Gives the uncompressed size recorded in the archive without unpacking the data, or -1 when the
// archive cannot be opened, does not hold exactly one entry or records no size.
qint64 archivedSize(const QString& archivePath) {
    zip_error_t e;
    zip_error_init(&e);
    zip_source_t* source = fileSource(archivePath, &e);
    zip_t* za = source ? zip_open_from_source(source, ZIP_RDONLY, &e) : nullptr;
    zip_error_fini(&e);
    if (!za) {
        if (source) zip_source_free(source);
        return -1;
    }
    zip_stat_t st;
    const bool one =
        zip_get_num_entries(za, 0) == 1 && zip_stat_index(za, 0, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    zip_discard(za);
    return one ? qint64(st.size) : -1;
}

// An empty entryName accepts whatever name the single entry has; otherwise the names must match
// byte for byte, case included.
Result<> extractArchived(const QString& archivePath, const QString& entryName, const QString& targetPath) {
    const Result<zip_t*> opened = openChecked(archivePath);
    if (!opened) return std::unexpected(opened.error());
    zip_t* za = *opened;
    struct Discard {
        zip_t* za;
        ~Discard() { zip_discard(za); }
    } discard{za};
    zip_stat_t st;
    if (zip_get_num_entries(za, 0) != 1 || zip_stat_index(za, 0, 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME) ||
        (!entryName.isEmpty() && entryName.toUtf8() != st.name))
        return failed(archivePath + QStringLiteral(": arşivde yalnız ") +
                      (entryName.isEmpty() ? QStringLiteral("bir dosya") : entryName) + QStringLiteral(" olmalı"));
    zip_file_t* entry = zip_fopen_index(za, 0, 0);
    if (!entry) return failed(archivePath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(za)));
    struct Close {
        zip_file_t* f;
        ~Close() { zip_fclose(f); }
    } close{entry};

    // NewOnly makes an existing target an error. This return comes before the fail helper exists,
    // so a file that was already there is not removed.
    QFile out(targetPath);
    if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly | QIODevice::Unbuffered)) return failed(fileError(out));
    // From here on the target is this function's own and is removed on failure. Callers build the
    // text first, so closing cannot change the error it reports.
    const auto fail = [&](const QString& text) {
        out.close();
        QFile::remove(targetPath);
        return failed(text);
    };
    constexpr qint64 chunk = 1 << 20;
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        // libzip checks the CRC when the entry is read to its end.
        const zip_int64_t n = zip_fread(entry, buffer.data(), chunk);
        if (n < 0) return fail(archivePath + QStringLiteral(": ") + QString::fromLocal8Bit(zip_file_strerror(entry)));
        if (n == 0) break;
        if (!writeAll(out, buffer.constData(), n)) return fail(fileError(out));
    }
    if (!out.flush()) return fail(fileError(out));
    out.close();
    // Closing can report a last write error, so success is decided only after it.
    if (out.error() != QFile::NoError) return fail(fileError(out));
    return {};
}
