#include "jobs/backup/offsitedestination.h"

#include "base/executor.h"
#include "platform/crc.h"
#include "platform/durable.h"
#include "platform/kernelcopy.h"
#include "platform/tempfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {
constexpr qint64 chunk = 4 << 20;

// How far the copy has been written, for the checkers reading it back behind the writer.
class Written {
public:
    void advance(qint64 to) {
        {
            std::lock_guard g(lock);
            bytes = to;
        }
        moved.notify_all();
    }
    void end(bool whole) {
        {
            std::lock_guard g(lock);
            (whole ? finished : abandoned) = true;
        }
        moved.notify_all();
    }
    // Until `to` bytes are written or the writing ended; false when it was given up.
    bool reach(qint64 to) {
        std::unique_lock g(lock);
        moved.wait(g, [&] { return bytes >= to || finished || abandoned; });
        return !abandoned;
    }

private:
    std::mutex lock;
    std::condition_variable moved;
    qint64 bytes = 0;
    bool finished = false, abandoned = false;
};

// Gives the writing up when the copy leaves early, so no checker waits for bytes that never come.
struct GiveUp {
    Written& written;
    bool whole = false;
    ~GiveUp() {
        if (!whole) written.end(false);
    }
};

// The CRC-32 of a piece of the archive and of the same piece read back from the destination.
struct Piece {
    quint32 source = 0, copy = 0;
    qint64 sourceLength = 0, copyLength = 0;
};

// Checkers read in bites small enough that the CRC finds them still in the core's cache.
constexpr qint64 bite = 256 << 10;

// The CRC-32 of up to `length` bytes at `offset` (fewer only at the file's end) and their count.
bool crcAt(QFile& f, qint64 offset, qint64 length, QByteArray& buffer, quint32& crc, qint64& got) {
    if (!f.seek(offset)) return false;
    crc = 0;
    got = 0;
    while (got < length) {
        const qint64 n = f.read(buffer.data(), std::min<qint64>(buffer.size(), length - got));
        if (n < 0) return false;
        if (n == 0) break;
        crc = crc32Of(crc, buffer.constData(), n);
        got += n;
    }
    return true;
}

// Checker `k` of `checkers`: its pieces (every checkers-th), each once the writer is past it, read
// from the archive and from the destination through handles of its own.
Result<> checkPieces(int k, int checkers, const QString& archive, const QString& copy, qint64 size, Written& written,
                     std::vector<Piece>& pieces, const StopToken& stop) {
    QFile in(archive), out(copy);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(archive + QStringLiteral(" okunamadı: ") + in.errorString());
    if (!out.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failed(copy + QStringLiteral(" okunamadı: ") + out.errorString());
    QByteArray buffer(bite, Qt::Uninitialized);
    for (size_t i = size_t(k); i < pieces.size(); i += size_t(checkers)) {
        const qint64 from = qint64(i) * chunk, length = std::min(chunk, size - from);
        if (!written.reach(from + length) || stop.stopRequested()) return failed(QStringLiteral("kopya yarıda kaldı"));
        Piece& p = pieces[i];
        if (!crcAt(in, from, length, buffer, p.source, p.sourceLength))
            return failed(archive + QStringLiteral(" okunamadı: ") + in.errorString());
        if (!crcAt(out, from, length, buffer, p.copy, p.copyLength))
            return failed(copy + QStringLiteral(" okunamadı: ") + out.errorString());
        // Read back, the piece goes on to the disk, so the sync before the rename finds little
        // left and the writer never waits for the disk's queue.
        startWriting(int(out.handle()), from, length);
    }
    return {};
}

class FolderDestination : public OffsiteDestination {
public:
    explicit FolderDestination(QString folder) : dir(std::move(folder)) {}

    QString shown() const override { return QDir::toNativeSeparators(dir); }

    Result<> open() override {
        const QFileInfo d(dir);
        if (!d.exists()) return failed(shown() + QStringLiteral(": klasör yok ya da erişilemiyor"));
        if (!d.isDir()) return failed(shown() + QStringLiteral(": bir klasör değil"));
        removeDeadTemporaries(dir, QStringLiteral("offsite"));
        return {};
    }

    Result<> put(const QString& archive, const QString& name) override {
        const QString target = dir + name;
        const QFileInfo there(target);
        if (there.isSymLink() || (there.exists() && !there.isFile()))
            return failed(target + QStringLiteral(" bir dosya değil (bağlantı ya da klasör); dokunulmadı"));
        QFile in(archive);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return failed(archive + QStringLiteral(" okunamadı: ") + in.errorString());
        const QString temporary = temporaryPath(dir, QStringLiteral("offsite"));
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return failed(shown() + QStringLiteral(" klasörüne yazılamıyor: ") + out.errorString());
        const Result<> copied = copy(in, out, temporary, target);
        if (!copied) {
            // Windows removes no file that is still open.
            out.close();
            QFile::remove(temporary);
        }
        return copied;
    }

    Result<QStringList> plainFiles() override {
        QStringList out;
        const QFileInfoList list = QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : list)
            if (f.isFile() && !f.isSymLink()) out << f.fileName();
        return out;
    }

    Result<> remove(const QString& name) override {
        QFile f(dir + name);
        if (!f.remove()) return failed(dir + name + QStringLiteral(" silinemedi: ") + f.errorString());
        return {};
    }

private:
    // The writer copies while checkers read each piece back behind it and compare its CRC-32 with
    // the archive's own, side by side, so the check costs little more than the copy. On a local
    // disk what they read is the system's cache of the copy, which is what any later read sees.
    // The data goes to the disk piece by piece behind them and is synced before the rename.
    Result<> copy(QFile& in, QFile& out, const QString& temporary, const QString& target) {
        const qint64 size = in.size();
        std::vector<Piece> pieces(size_t((size + chunk - 1) / chunk));
        const int checkers = int(std::clamp<qint64>(QThread::idealThreadCount() - 1, 1, 4));
        Written written;
        std::vector<Future<Result<>>> checks;
        GiveUp giveUp{written};
        for (int k = 0; k < checkers && size_t(k) < pieces.size(); ++k)
            checks.push_back(Executor::run(QStringLiteral("offsite check %1").arg(k), [&, k](const StopToken& stop) {
                return checkPieces(k, checkers, in.fileName(), temporary, size, written, pieces, stop);
            }));

        qint64 done = 0;
        // In the system the bytes are copied once, not read into the program and written out again.
        bool inKernel = true;
        QByteArray buffer;
        for (;;) {
            // A quit does not wait for the rest of a long copy; it is owed again.
            if (Executor::quitting())
                return failed(temporary + QStringLiteral(": program kapanırken yarıda bırakıldı"));
            qint64 n = kernelCopyUnavailable;
            if (inKernel) {
                const Result<qint64> moved = copyInKernel(int(in.handle()), int(out.handle()), chunk);
                if (!moved)
                    return failed(in.fileName() + QStringLiteral(" → ") + temporary +
                                  QStringLiteral(" kopyalanamadı: ") + moved.error().text);
                n = *moved;
                if (n == kernelCopyUnavailable) {
                    if (done > 0)
                        return failed(in.fileName() + QStringLiteral(" → ") + temporary +
                                      QStringLiteral(" kopyalanamadı: sistem kopyayı yarıda bıraktı"));
                    inKernel = false;
                }
            }
            if (!inKernel) {
                if (buffer.isEmpty()) buffer.resize(chunk);
                n = in.read(buffer.data(), chunk);
                if (n < 0) return failed(in.fileName() + QStringLiteral(" okunamadı: ") + in.errorString());
                if (n > 0 && out.write(buffer.constData(), n) != n)
                    return failed(temporary + QStringLiteral(" yazılamadı: ") + out.errorString());
            }
            if (n == 0) break;
            done += n;
            written.advance(done);
        }
        if (done != size) return failed(in.fileName() + QStringLiteral(" okunurken değişti"));
        giveUp.whole = true;
        written.end(true);
        if (const Result<> synced = syncOpenFile(int(out.handle())); !synced)
            return failed(temporary + QStringLiteral(" yazılamadı: ") + synced.error().text);
        out.close();
        for (Future<Result<>>& check : checks)
            if (Result<> r = check.get(); !r) return r;

        // What the destination holds now must be what was sent.
        quint32 sent = 0, held = 0;
        bool same = true;
        for (const Piece& p : pieces) {
            sent = crc32Joined(sent, p.source, p.sourceLength);
            held = crc32Joined(held, p.copy, p.copyLength);
            same = same && p.source == p.copy && p.copyLength == p.sourceLength;
        }
        const qint64 heldSize = QFileInfo(temporary).size();
        if (!same || heldSize != size)
            return failed(shown() +
                          QStringLiteral(": kopya okunduğunda farklı çıktı (%1 bayt yerine %2, CRC %3 yerine %4)")
                              .arg(size)
                              .arg(heldSize)
                              .arg(sent, 8, 16, QLatin1Char('0'))
                              .arg(held, 8, 16, QLatin1Char('0')));
        return replaceFile(temporary, target);
    }

    QString dir;
};
} // namespace

std::unique_ptr<OffsiteDestination> folderDestination(const QString& folder) {
    return std::make_unique<FolderDestination>(folder);
}
