// Archives a 1 GiB backup-like file with the built-in archiver on 4 threads and on all cores,
// with `zip -6` and with `pigz -K -6` on the same thread counts, interleaved, three rounds, each
// contender a process of its own (time, size, peak memory from wait4). Prints min and median and
// the goal lines. Then archives a 5 GiB sparse file to check ZIP64 (skip with --no-zip64).
// Optional first argument: work folder. Build it Release.
#include "platform/archiver.h"
#include "tests/support/zipcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawn in measure(), so every program started there gets this process's
// environment unchanged.
extern char** environ;

namespace {

constexpr qint64 MiB = 1024 * 1024;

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
            // fillRange counts in 32-bit words, not bytes: 65536 bytes are 16384 words. The seed
            // is fixed, so every run of the benchmark writes the same bytes.
            gen.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
            buffer += random;
        }
        while (buffer.size() < MiB) {
            // One draw picks the day, time, product and plate. With r = 100 the day is 1 + 16 =
            // 17, the hour 4, the minute 100 / 24 = 4, the product number 0 and the plate number
            // 14 % 5 = 4, which is the empty plate. The amounts below take draws of their own.
            const quint32 r = gen.generate();
            buffer += QByteArray::number(row) + '\t' + "2026-03-" + QByteArray::number(1 + r % 28) + ' ' +
                      QByteArray::number(r % 24) + ':' + QByteArray::number(r / 24 % 60) + ":00\t" + products[r % 5] +
                      '\t' + QByteArray::number(gen.bounded(100000) / 100.0, 'f', 3) + '\t' +
                      QByteArray::number(38 + gen.bounded(10)) + '.' + QByteArray::number(gen.bounded(100)) + '\t' +
                      plates[r / 7 % 5] + "\t\\N\n";
            ++row;
        }
        // The last buffer is cut to what is still due, even in the middle of a row, so the file is
        // exactly `size` bytes long. verify() later compares the archived entry with that exact
        // number.
        const qint64 n = std::min<qint64>(buffer.size(), size - written);
        if (f.write(buffer.constData(), n) != n) return false;
        written += n;
    }
    // QFile buffers its writes, so a full disk may show only here; without this result a short
    // file could pass as complete.
    return f.flush();
}

struct Run {
    // False until a child has exited with status 0, so a Run returned after a failed start already
    // counts as failed.
    bool ok = false;
    double seconds = 0;
    long peakKiB = 0;
};

// The high-water mark of this process's own memory since its program started, in KiB.
long ownPeakKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // The line looks like "VmHWM:     5123 kB": dropping the six characters of the label, trimming
    // and taking the first field leaves 5123. Zero comes back when the file cannot be opened or
    // has no such line.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// Runs the program to its end; its own wall time and peak resident memory. A program started from
// this one inherits this one's mark in wait4's figure (Linux keeps it across exec), so our own
// contender reports its mark itself on its error output, sent to `report`.
Run measure(const QStringList& args, const QString& report = QString()) {
    // argv below holds bare pointers into these arrays, so they must stay alive and unchanged
    // until posix_spawn has returned.
    std::vector<QByteArray> bytes;
    for (const QString& a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    argv.reserve(bytes.size() + 1);
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // posix_spawn has no argument count; it reads up to this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Done in the child only: its standard output is thrown away while the benchmark keeps its own
    // for the table. The pigz contender redirects again inside its shell, after this.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray reportName = QFile::encodeName(report);
    // Truncating matters because all runs share one report file: without it a shorter number would
    // leave digits of the last run behind it.
    if (!report.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 2, reportName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Run r;
    QElapsedTimer t;
    // Started before the spawn, so the cost of creating the process is part of the measured time
    // for all contenders alike.
    t.start();
    pid_t pid = 0;
    // No search through PATH takes place, so the first argument must be a path to the program.
    // Failure comes back as a nonzero return value, and the caller then gets the default Run with
    // ok still false.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return r;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage u{};
    // Waits for this one child and fetches its exit status and resource use in the same call.
    wait4(pid, &status, 0, &u);
    r.seconds = t.nsecsElapsed() / 1e9;
    // A child ended by a signal has no exit status, so WIFEXITED has to be asked first.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakKiB = u.ru_maxrss;
    // The child's own figure replaces the one from wait4. An unreadable or non-numeric report
    // gives 0 and does not change `ok`.
    if (!report.isEmpty()) {
        QFile f(report);
        r.peakKiB = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLong() : 0;
    }
    return r;
}

// The lambdas in main() fill this by position, so the order of the fields must match the order of
// the values there. The first entry of `args` is the program's path.
struct Contender {
    QString name;
    int threads = 1;
    QStringList args; // the command line
    QString archive;
    std::vector<Run> runs;
    // Size of the archive from the latest round; each round overwrites it.
    qint64 bytes = 0;
    // Once false it stays false: main() combines it with the result of each run, and a failed
    // verify() clears it too.
    bool ok = true;
};

// Takes a copy because it sorts. The list must not be empty. With three rounds it picks index 1,
// so 9.1, 8.7 and 8.9 give 8.9; an even count would give the upper of the two middle values.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
// Needs at least one value, since the result of min_element is dereferenced without a check.
double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

std::vector<double> times(const Contender& c) {
    std::vector<double> out;
    out.reserve(c.runs.size());
    for (const Run& r : c.runs)
        out.push_back(r.seconds);
    return out;
}
// Memory is judged by the worst round, unlike the times, which are judged by minimum and median.
long peak(const Contender& c) {
    long m = 0;
    for (const Run& r : c.runs)
        m = std::max(m, r.peakKiB);
    return m;
}

bool verify(const QString& archive, const QString& entry, qint64 size, QString* why) {
    const auto entries = readZip(archive, false);
    // The order of the tests matters: the result is looked into only once it is known to exist,
    // and front() is used only once the size is known to be 1.
    if (!entries || entries->size() != 1 || entries->front().name != entry ||
        entries->front().size != static_cast<quint64>(size)) {
        *why = QStringLiteral("libzip reads back something else");
        return false;
    }
    return toolsAccept(archive, why);
}

const char* yes(bool b) {
    return b ? "yes" : "no";
}

} // namespace

int main(int argc, char** argv) {
    // As a contender of its own: --archive THREADS FILE BASE.
    // Both say their memory's high-water mark on the error output.
    if (argc == 5 && QByteArray(argv[1]) == "--archive") {
        // Runs before a QCoreApplication exists, as does --idle below, so the two memory figures
        // differ by the archiving and not by Qt's application object. addFile takes the base first
        // and the file second, the reverse of the command line.
        ZipArchiver archiver(atoi(argv[2]));
        const bool ok = archiver.addFile(QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[3])).has_value();
        // Printed after the archiving, so that the mark includes it, and also when archiving
        // failed. measure() reads this number from the report file.
        std::fprintf(stderr, "%ld\n", ownPeakKiB());
        return ok ? 0 : 1;
    }
    if (argc == 2 && QByteArray(argv[1]) == "--idle") {
        std::fprintf(stderr, "%ld\n", ownPeakKiB());
        return 0;
    }
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll returns how many it removed, so this both reads the flag and takes it out of the
    // list. It must come before args.first() is used as the work folder.
    const bool zip64 = !args.removeAll(QStringLiteral("--no-zip64"));
    // The folder and what is left in it are deleted when `dir` goes out of scope, also on the
    // early returns below.
    QTemporaryDir dir(args.isEmpty() ? QDir::tempPath() + QStringLiteral("/zip_bench-XXXXXX")
                                     : args.first() + QStringLiteral("/zip_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a work folder\n");
        return 1;
    }
    int failures = 0;
    // The ZipArchiver contenders are this same program started again with --archive.
    const QString self = QCoreApplication::applicationFilePath();
    const int cores = QThread::idealThreadCount();

    const qint64 size = 1024 * MiB;
    const QString file = dir.filePath(QStringLiteral("ABC_2026_2026_3_7.bak"));
    std::printf("work folder %s, %d cores\nwriting %lld bytes of backup-like data...\n", qPrintable(dir.path()), cores,
                static_cast<long long>(size));
    if (!writeBackupLike(file, size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    const QString report = dir.filePath(QStringLiteral("peak.txt"));
    // The baseline that the memory goal subtracts: the same program started the same way, doing no
    // archiving.
    const long idleKiB = measure({self, QStringLiteral("--idle")}, report).peakKiB;

    std::vector<Contender> all;
    // The name must begin with "ZipArchiver": that prefix decides further down who writes a peak
    // report and whose archive is verified. The program is given the base, while the archive is
    // looked for at the base plus ".zip".
    const auto ours = [&](int threads) {
        const QString base = dir.filePath(QStringLiteral("ours%1").arg(threads));
        all.push_back({QStringLiteral("ZipArchiver -p %1").arg(threads),
                       threads,
                       {self, QStringLiteral("--archive"), QString::number(threads), file, base},
                       base + QStringLiteral(".zip"),
                       {},
                       0,
                       true});
    };
    // With `sh -c` the arguments after the script become $0 and $1, so the paths never become part
    // of the script text and blanks in them do no harm. `exec` replaces the shell with pigz, so
    // the process that is timed and waited for is pigz itself.
    const auto pigz = [&](int threads) {
        const QString out = dir.filePath(QStringLiteral("pigz%1.zip").arg(threads));
        // -K: a ZIP archive; -k: keep the input; -c: to stdout, sent to the archive by a shell.
        all.push_back({QStringLiteral("pigz -K -6 -p %1").arg(threads),
                       threads,
                       {QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                        QStringLiteral("exec /usr/bin/pigz -K -6 -k -c -p %1 \"$0\" > \"$1\"").arg(threads), file, out},
                       out,
                       {},
                       0,
                       true});
    };
    // The order of these calls is relied on below: the goal lines take indexes 0 and 1 as our
    // contenders and index 2 as `zip -6`.
    ours(4);
    ours(cores);
    all.push_back({QStringLiteral("zip -6 (Info-ZIP)"),
                   1,
                   // -j: no folders, -q: quiet, -X: no extra attributes.
                   {QStringLiteral("/usr/bin/zip"), QStringLiteral("-6"), QStringLiteral("-j"), QStringLiteral("-q"),
                    QStringLiteral("-X"), dir.filePath(QStringLiteral("info-zip.zip")), file},
                   dir.filePath(QStringLiteral("info-zip.zip")),
                   {},
                   0,
                   true});
    pigz(4);
    pigz(cores);

    // Interleaved: each round runs every contender once, so the machine's other load falls on all.
    for (int round = 0; round < 3; ++round) {
        for (Contender& c : all) {
            // `zip` updates an archive that already exists instead of starting afresh, so the old
            // one has to go first. It also keeps a failed run from showing the size of the round
            // before.
            QFile::remove(c.archive);
            const Run r = measure(c.args, c.name.startsWith(QStringLiteral("ZipArchiver")) ? report : QString());
            c.ok = c.ok && r.ok;
            c.runs.push_back(r);
            c.bytes = QFileInfo(c.archive).size();
            std::printf("round %d  %-22s %7.2f s\n", round + 1, qPrintable(c.name), r.seconds);
            // Shows progress at once even when the output goes to a pipe or a file, where stdout
            // is fully buffered.
            std::fflush(stdout);
        }
    }
    QString why;
    // Checked after all rounds, so reading the archives back does not disturb the timing. Only the
    // archives of the last round still exist by now.
    for (Contender& c : all)
        if (c.name.startsWith(QStringLiteral("ZipArchiver")) && c.ok &&
            !verify(c.archive, QFileInfo(file).fileName(), size, &why)) {
            c.ok = false;
            std::printf("%s: %s\n", qPrintable(c.name), qPrintable(why));
        }

    std::printf("\n%-22s %-4s %8s %8s %14s %8s %9s\n", "archiver", "", "min s", "median s", "bytes", "of file",
                "peak MiB");
    for (const Contender& c : all) {
        // The share is of the input size: an archive of 268435456 bytes for the 1 GiB file prints
        // 25.00%.
        std::printf("%-22s %-4s %8.2f %8.2f %14lld %7.2f%% %9.1f\n", qPrintable(c.name), c.ok ? "ok" : "FAIL",
                    minimum(times(c)), median(times(c)), static_cast<long long>(c.bytes), 100.0 * c.bytes / size,
                    peak(c) / 1024.0);
        // Only failed runs and failed verification count. A missed goal prints "no" below but
        // leaves the exit status alone.
        failures += !c.ok;
    }
    const Contender& zip = all[2];
    const double zipMedian = median(times(zip));
    std::printf("\npeak MiB of the archiver's program doing nothing: %.1f (the other programs' figures\n"
                "are at least this benchmark's own, which wait4 counts for them)\n",
                idleKiB / 1024.0);
    for (int i = 0; i < 2; ++i) {
        const Contender& c = all[size_t(i)];
        const double ratio = median(times(c)) / zipMedian;
        // The first contender runs on 4 threads, the second on all cores. If `zip -6` has a median
        // of 40 s, they may take at most 10 s and 4.8 s.
        const double limit = i == 0 ? 0.25 : 0.12;
        // A peak of 73728 KiB with 8192 KiB idle on 4 threads gives 65536 / 1024 / 4 = 16 MiB,
        // which still meets the goal.
        const double perThread = (peak(c) - idleKiB) / 1024.0 / c.threads;
        std::printf("goal %-18s time %.3f x zip -6 (<= %.2f): %s\n", qPrintable(c.name), ratio, limit,
                    yes(ratio <= limit));
        std::printf("goal %-18s size %.4f x zip -6 (<= 1.002): %s\n", qPrintable(c.name), double(c.bytes) / zip.bytes,
                    yes(double(c.bytes) <= 1.002 * zip.bytes));
        std::printf("goal %-18s memory %.2f MiB per thread (<= 16): %s\n", qPrintable(c.name), perThread,
                    yes(perThread <= 16));
    }
    // Gives the disk space back before the large archive is made.
    for (const Contender& c : all)
        QFile::remove(c.archive);
    QFile::remove(file);

    if (zip64) {
        // 5368709120 bytes, more than the 4294967295 that a 32-bit ZIP size field can hold, so the
        // archive needs the ZIP64 fields.
        const qint64 big = 5LL * 1024 * MiB;
        const QString sparse = dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7.bak"));
        QFile f(sparse);
        // Growing an empty file without writing leaves a hole: it reads as zeros and takes hardly
        // any room where the file system supports sparse files.
        if (!f.open(QIODevice::WriteOnly) || !f.resize(big)) {
            std::fprintf(stderr, "cannot make the sparse file\n");
            return 1;
        }
        f.close();
        const QString base = dir.filePath(QStringLiteral("BUYUK_2026_2026_3_7"));
        const Run r = measure({self, QStringLiteral("--archive"), QString::number(4), sparse, base}, report);
        bool ok = r.ok && verify(base + QStringLiteral(".zip"), QFileInfo(sparse).fileName(), big, &why);
        std::printf("\n5 GiB sparse file (ZIP64), 4 threads: %s, %.1f s, %lld bytes, peak %.1f MiB%s%s\n",
                    ok ? "ok" : "FAIL", r.seconds,
                    static_cast<long long>(QFileInfo(base + QStringLiteral(".zip")).size()), r.peakKiB / 1024.0,
                    ok ? "" : ": ", ok ? "" : qPrintable(why));
        failures += !ok;
    }
    return failures ? 1 : 0;
}
