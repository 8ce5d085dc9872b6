/*
 * Reads finished archives back in two ways: through libzip inside the process, and through
 * command-line tools that judge the same file independently. The libzip readers open read-only
 * with the consistency check on and discard the handle on each way out, so the archive stays as it
 * was. The tool runs merge error output into standard output and count only a normal exit with
 * code 0 within ten minutes as success.
 */
#include "zipcheck.h"

#include <QFile>
#include <QProcess>

#include <zip.h>

// All or nothing: one entry that cannot be described, opened or fully read makes the whole result
// nullopt.
std::optional<std::vector<ZipEntry>> readZip(const QString& path, bool withData) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) return std::nullopt;
    std::vector<ZipEntry> out;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, ZIP_FL_ENC_RAW, &st) < 0) {
            zip_discard(za);
            return std::nullopt;
        }
        ZipEntry e;
        const char* strict = zip_get_name(za, i, ZIP_FL_ENC_STRICT);
        e.name = QString::fromUtf8(zip_get_name(za, i, ZIP_FL_ENC_GUESS));
        // The strict reading takes an unflagged name as CP-437, while the guess recognizes UTF-8
        // bytes. A "ş" stored without the flag therefore reads differently in the two, and plain
        // ASCII reads the same.
        e.utf8Name = strict && QString::fromUtf8(strict) == e.name;
        e.method = st.comp_method;
        e.size = st.size;
        e.compressedSize = st.comp_size;
        if (withData) {
            zip_file_t* f = zip_fopen_index(za, i, 0);
            if (!f) {
                zip_discard(za);
                return std::nullopt;
            }
            e.data.resize(static_cast<qsizetype>(st.size));
            const zip_int64_t got = zip_fread(f, e.data.data(), st.size);
            zip_fclose(f);
            // Catches both a short read and the negative result of a read error.
            if (got != static_cast<zip_int64_t>(st.size)) {
                zip_discard(za);
                return std::nullopt;
            }
        }
        out.push_back(std::move(e));
    }
    zip_discard(za);
    return out;
}

bool unzipTest(const QString& path, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-t"), path});
    if (!p.waitForFinished(600000)) return false;
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

namespace {
// Overwrites *output on each run. toolsAccept() stops at the first failing tool, so its text is
// the one left in *why. A program that does not start leaves just its name there.
bool runs(const QString& program, const QStringList& args, QString* output) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForFinished(600000);
    *output = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

bool toolsAccept(const QString& path, QString* why) {
    // testzip() returns the name of the first bad entry or None; an exception while opening also
    // ends Python with a nonzero code.
    static const QString python = QStringLiteral("import sys, zipfile\n"
                                                 "with zipfile.ZipFile(sys.argv[1]) as z:\n"
                                                 "    bad = z.testzip()\n"
                                                 "sys.exit(0 if bad is None else 1)\n");
    return runs(QStringLiteral("/usr/bin/unzip"), {QStringLiteral("-tq"), path}, why) &&
           runs(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), python, path}, why) &&
           runs(QStringLiteral("/usr/bin/7z"), {QStringLiteral("t"), path}, why);
}

bool readEntry(const QString& path, const std::function<bool(const char*, qint64)>& piece) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) return false;
    // Anything but exactly one entry leaves f null and the result false.
    zip_file_t* f = zip_get_num_entries(za, 0) == 1 ? zip_fopen_index(za, 0, 0) : nullptr;
    bool ok = f != nullptr;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (ok) {
        const zip_int64_t n = zip_fread(f, buffer.data(), buffer.size());
        if (n <= 0) {
            // 0 is the end of the entry; a negative count is a read error, a CRC mismatch
            // included.
            ok = n == 0;
            break;
        }
        // A false from `piece` ends the reading early and becomes the result.
        ok = piece(buffer.constData(), n);
    }
    if (f) zip_fclose(f);
    zip_discard(za);
    return ok;
}
