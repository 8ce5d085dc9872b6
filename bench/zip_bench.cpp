// Archives a 1 GB backup-like file with the built-in archiver and with `zip -6`, and prints
// time, size and peak memory of each. Then archives a 5 GB sparse file to check that ZIP64 is
// written and memory stays flat (skip with --no-zip64). Optional first argument: work folder.
#include "platform/archiver.h"
#include "tests/support/zipcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr qint64 MiB = 1024 * 1024;

long peakRssKiB(int who) {
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss;
}

// A pg_dump-like mix: COPY rows of sales with varying numbers and names, and now and then a
// block of random bytes (large objects, already-compressed data). Deterministic.
bool writeBackupLike(const QString& path, qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    static const char* const products[] = {"Kurşunsuz 95", "Motorin", "Euro Dizel", "LPG", "Madeni Yağ 10W-40"};
    static const char* const plates[] = {"34 ABC 123", "06 ZZ 4321", "35 K 77", "16 TR 2024", ""};
    QRandomGenerator gen(20260307);
    QByteArray buffer;
    buffer.reserve(MiB + 4096);
    qint64 written = 0;
    quint64 row = 0;
    while (written < size) {
        buffer.clear();
        if (row % 5000 == 0 && row > 0) {
            QByteArray random(64 * 1024, Qt::Uninitialized);
            gen.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
            buffer += random;
        }
        while (buffer.size() < MiB) {
            const quint32 r = gen.generate();
            buffer += QByteArray::number(row) + '\t' + "2026-03-" + QByteArray::number(1 + r % 28) + ' ' +
                      QByteArray::number(r % 24) + ':' + QByteArray::number(r / 24 % 60) + ":00\t" + products[r % 5] +
                      '\t' + QByteArray::number(gen.bounded(100000) / 100.0, 'f', 3) + '\t' +
                      QByteArray::number(38 + gen.bounded(10)) + '.' + QByteArray::number(gen.bounded(100)) + '\t' +
                      plates[r / 7 % 5] + "\t\\N\n";
            ++row;
        }
        const qint64 n = std::min<qint64>(buffer.size(), size - written);
        if (f.write(buffer.constData(), n) != n) return false;
        written += n;
    }
    return f.flush();
}

struct Result {
    const char* name = "";
    bool ok = false;
    double seconds = 0;
    qint64 bytes = 0;
    long peakKiB = 0;
    QString note;
};

void printRow(const Result& r, qint64 original) {
    std::printf("%-22s %-4s %9.2f %14lld %8.2f%% %10.1f\n", r.name, r.ok ? "ok" : "FAIL", r.seconds,
                static_cast<long long>(r.bytes), original ? 100.0 * r.bytes / original : 0.0, r.peakKiB / 1024.0);
    if (!r.note.isEmpty()) std::printf("    %s\n", qPrintable(r.note));
}

Result withZipArchiver(const char* name, const QString& file, const QString& base) {
    Result r;
    r.name = name;
    ZipArchiver archiver;
    QElapsedTimer t;
    t.start();
    r.ok = archiver.addFile(base, file);
    r.seconds = t.nsecsElapsed() / 1e9;
    r.bytes = QFileInfo(base + QStringLiteral(".zip")).size();
    r.peakKiB = peakRssKiB(RUSAGE_SELF);
    if (!r.ok) r.note = archiver.errorText();
    return r;
}

Result withZipProgram(const QString& file, const QString& archive) {
    Result r;
    r.name = "zip -6 (Info-ZIP)";
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    // -j: no folders, -q: quiet, -X: no extra attributes; fixed arguments, no shell.
    p.start(QStringLiteral("/usr/bin/zip"),
            {QStringLiteral("-6"), QStringLiteral("-j"), QStringLiteral("-q"), QStringLiteral("-X"), archive, file});
    p.waitForFinished(-1);
    r.seconds = t.nsecsElapsed() / 1e9;
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.bytes = QFileInfo(archive).size();
    r.peakKiB = peakRssKiB(RUSAGE_CHILDREN);
    if (!r.ok) r.note = QString::fromLocal8Bit(p.readAll()).trimmed();
    return r;
}

bool verify(const QString& archive, const QString& entry, qint64 size, QString* why) {
    const auto entries = readZip(archive, false);
    if (!entries || entries->size() != 1 || entries->front().name != entry ||
        entries->front().size != static_cast<quint64>(size)) {
        *why = QStringLiteral("libzip reads back something else");
        return false;
    }
    QString out;
    if (!unzipTest(archive, &out)) {
        *why = QStringLiteral("unzip -t: ") + out.trimmed();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool zip64 = !args.removeAll(QStringLiteral("--no-zip64"));
    QTemporaryDir dir(args.isEmpty() ? QDir::tempPath() + QStringLiteral("/zip_bench-XXXXXX")
                                     : args.first() + QStringLiteral("/zip_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a work folder\n");
        return 1;
    }
    int failures = 0;

    const qint64 size = 1024 * MiB;
    const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
    std::printf("work folder %s\nwriting %lld bytes of backup-like data...\n", qPrintable(dir.path()),
                static_cast<long long>(size));
    if (!writeBackupLike(file, size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    const long baseKiB = peakRssKiB(RUSAGE_SELF);

    std::printf("\n%-22s %-4s %9s %14s %9s %10s\n", "archiver", "", "seconds", "bytes", "of file", "peak MiB");
    Result ours = withZipArchiver("ZipArchiver (libzip)", file, dir.filePath(QStringLiteral("ABC_2026_2026_3_7")));
    QString why;
    if (ours.ok &&
        !verify(dir.filePath(QStringLiteral("ABC_2026_2026_3_7.zip")), QFileInfo(file).fileName(), size, &why)) {
        ours.ok = false;
        ours.note = why;
    }
    Result theirs = withZipProgram(file, dir.filePath(QStringLiteral("info-zip.zip")));
    printRow(ours, size);
    printRow(theirs, size);
    std::printf("peak MiB before archiving (this process): %.1f\n", baseKiB / 1024.0);
    failures += !ours.ok + !theirs.ok;
    QFile::remove(dir.filePath(QStringLiteral("ABC_2026_2026_3_7.zip")));
    QFile::remove(dir.filePath(QStringLiteral("info-zip.zip")));
    QFile::remove(file);

    if (zip64) {
        const qint64 big = 5LL * 1024 * MiB;
        const QString sparse = dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7.bak"));
        QFile f(sparse);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(big)) {
            std::fprintf(stderr, "cannot make the sparse file\n");
            return 1;
        }
        f.close();
        std::printf("\n5 GiB sparse file (ZIP64):\n");
        Result r = withZipArchiver("ZipArchiver (libzip)", sparse, dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7")));
        if (r.ok &&
            !verify(dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7.zip")), QFileInfo(sparse).fileName(), big, &why)) {
            r.ok = false;
            r.note = why;
        }
        printRow(r, big);
        failures += !r.ok;
    }
    return failures ? 1 : 0;
}
