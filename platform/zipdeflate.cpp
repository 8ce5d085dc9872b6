/*
 * Compresses an input into one raw deflate stream on several threads, while the calling thread
 * does all the reading and writing. deflateParallel fills a ring of blocks in input order and
 * submits them to the Pool, whose workers may finish them in any order; the caller waits for them
 * in input order, which keeps the output in order. A block's buffers belong to the caller until
 * submit, then to one worker until its state becomes Done or Failed.
 */
#include "platform/zipdeflate.h"

#include "base/executor.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include <zlib.h>

namespace {

// Deflate cannot refer back further than 32 KiB, so a longer dictionary would bring nothing.
constexpr qint64 windowSize = 32 * 1024;

struct Block {
    enum class State { Free, Queued, Done, Failed };
    std::vector<unsigned char> in; // dictionary, then the block's own bytes
    size_t dictLength = 0;
    size_t length = 0;
    std::vector<unsigned char> out;
    size_t outLength = 0;
    uLong crc = 0;
    bool last = false;
    State state = State::Free;
};

// The queue holds bare pointers: a submitted block must stay at its address until wait has
// returned for it.
class Pool {
public:
    Pool(int threads, int level) : level(level) {
        for (int i = 0; i < threads; ++i)
            workers.push_back(Executor::start(QStringLiteral("deflate"), [this](const StopToken&) { work(); }));
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> g(lock);
            // Set under the lock, so that a worker which has just found nothing to do cannot miss
            // the notification before it falls asleep.
            stopping = true;
        }
        workCv.notify_all();
        for (Task& t : workers)
            t.wait();
    }

    void submit(Block& b) {
        {
            std::lock_guard<std::mutex> g(lock);
            b.state = Block::State::Queued;
            queue.push_back(&b);
        }
        workCv.notify_one();
    }
    // Waits until the block is compressed; false when zlib refused it.
    bool wait(Block& b) {
        std::unique_lock<std::mutex> g(lock);
        doneCv.wait(g, [&] { return b.state == Block::State::Done || b.state == Block::State::Failed; });
        return b.state == Block::State::Done;
    }

private:
    void work() {
        z_stream z{};
        // Negative window bits give raw deflate without zlib's header and checksum, which is why
        // compress computes the CRC itself. If this fails, the worker still takes blocks and marks
        // them Failed, so that no caller waits for ever.
        const bool ready = deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        for (;;) {
            Block* b = nullptr;
            {
                std::unique_lock<std::mutex> g(lock);
                workCv.wait(g, [&] { return stopping || !queue.empty(); });
                // An empty queue here means the pool is stopping; blocks still queued at that
                // moment are worked off first.
                if (queue.empty()) break;
                b = queue.front();
                queue.pop_front();
            }
            const bool ok = ready && compress(z, *b);
            {
                std::lock_guard<std::mutex> g(lock);
                b->state = ok ? Block::State::Done : Block::State::Failed;
            }
            doneCv.notify_all();
        }
        if (ready) deflateEnd(&z);
    }

    static bool compress(z_stream& z, Block& b) {
        // One z_stream serves all the blocks of a worker. The reset clears what the previous block
        // left, so the dictionary has to be set after it.
        if (deflateReset(&z) != Z_OK) return false;
        if (b.dictLength && deflateSetDictionary(&z, b.in.data(), static_cast<uInt>(b.dictLength)) != Z_OK)
            return false;
        // The dictionary bytes were already counted as the end of an earlier block, so both the
        // CRC and the input start after them.
        unsigned char* data = b.in.data() + b.dictLength;
        b.crc = crc32(0L, data, static_cast<uInt>(b.length));
        // Room for the block as deflate may grow it, plus the sync marker; grown if ever short.
        const size_t room = deflateBound(&z, static_cast<uLong>(b.length)) + 16;
        if (b.out.size() < room) b.out.resize(room);
        b.outLength = 0;
        z.next_in = data;
        z.avail_in = static_cast<uInt>(b.length);
        const int flush = b.last ? Z_FINISH : Z_SYNC_FLUSH;
        for (;;) {
            z.next_out = b.out.data() + b.outLength;
            z.avail_out = static_cast<uInt>(b.out.size() - b.outLength);
            const int ret = deflate(&z, flush);
            b.outLength = b.out.size() - z.avail_out;
            if (ret == Z_STREAM_ERROR) return false;
            // A sync flush is complete only when deflate leaves output room unused; with a full
            // buffer more bytes may be pending, so the buffer is doubled and the call repeated
            // behind outLength. The last block is complete at Z_STREAM_END instead.
            if (b.last ? ret == Z_STREAM_END : (z.avail_out != 0 && z.avail_in == 0)) return true;
            b.out.resize(b.out.size() * 2);
        }
    }

    const int level;
    std::mutex lock;
    std::condition_variable workCv, doneCv;
    std::deque<Block*> queue;
    bool stopping = false;
    std::vector<Task> workers;
};

// Reads until `max` bytes or the end; -1 on an error.
qint64 readFull(const DeflateIo& io, unsigned char* into, qint64 max) {
    qint64 got = 0;
    while (got < max) {
        const qint64 n = io.read(reinterpret_cast<char*>(into) + got, max - got);
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

} // namespace

int defaultDeflateThreads() {
    const int cores = QThread::idealThreadCount();
    // One core gives 0, raised to 1; 6 cores give 3; 16 give 8, lowered to 4.
    return std::clamp(cores / 2, 1, 4);
}

Result<Deflated> deflateParallel(const DeflateIo& io, quint64 size, int threads, int level) {
    Deflated r;
    // An empty input still gets one block, because the stream needs a finishing one. 300000 bytes
    // make (300000 + 131071) / 131072 = 3 blocks, the last of 300000 - 262144 = 37856 bytes.
    const quint64 blocks = size == 0 ? 1 : (size + deflateBlockSize - 1) / deflateBlockSize;
    // No more threads than blocks: a small file costs no idle threads.
    threads = int(std::clamp<quint64>(quint64(std::max(threads, 1)), 1, blocks));
    // Blocks in flight: every thread has the next ones at hand while one is written, and a thread
    // held up by the machine's other work does not stop the others at once.
    std::vector<Block> ring(static_cast<size_t>(4 * threads + 4));
    for (Block& b : ring)
        b.in.resize(static_cast<size_t>(windowSize + deflateBlockSize));
    std::vector<unsigned char> window(static_cast<size_t>(windowSize));
    size_t windowLength = 0;

    // Declared after the ring, so it is destroyed first and waits for its workers while the blocks
    // still exist.
    Pool pool(threads, level);
    quint64 nextRead = 0, nextWrite = 0;
    const auto fail = [&](const QString& text) {
        // Blocks still queued must be done before the ring goes away with the pool.
        for (quint64 i = nextWrite; i < nextRead; ++i)
            pool.wait(ring[i % ring.size()]);
        return failed(text);
    };
    while (nextWrite < blocks) {
        // A quit of the program ends the archive here; its temporary file never gets its name.
        if (Executor::quitting()) return fail(QStringLiteral("program kapanıyor; arşiv yarıda bırakıldı"));
        // With 4 threads the ring has 20 slots, so block 20 goes into slot 0 only once block 0 has
        // been written.
        while (nextRead < blocks && nextRead - nextWrite < ring.size()) {
            Block& b = ring[nextRead % ring.size()];
            b.last = nextRead + 1 == blocks;
            b.dictLength = windowLength;
            std::memcpy(b.in.data(), window.data(), windowLength);
            const qint64 want = b.last ? qint64(size - nextRead * deflateBlockSize) : deflateBlockSize;
            const qint64 got = readFull(io, b.in.data() + b.dictLength, want);
            if (got < 0) return fail(io.readError());
            if (got != want) return fail(QStringLiteral("the file became shorter while it was archived"));
            if (b.last) {
                // Reading exactly the expected bytes would not reveal a longer input, so one byte
                // more is asked for; only the end of the input is accepted here.
                unsigned char probe;
                const qint64 more = readFull(io, &probe, 1);
                if (more < 0) return fail(io.readError());
                if (more > 0) return fail(QStringLiteral("the file grew while it was archived"));
            }
            b.length = static_cast<size_t>(got);
            // The next block's dictionary: the last 32 KiB of input so far.
            const unsigned char* end = b.in.data() + b.dictLength + b.length;
            windowLength = std::min<size_t>(windowSize, b.dictLength + b.length);
            std::memcpy(window.data(), end - windowLength, windowLength);
            // The worker may start at once, so the length, the last mark and the dictionary must
            // all be in place before this call.
            pool.submit(b);
            // Counted only after submit: fail waits for each block below nextRead, and waiting for
            // one that was never queued would not end.
            ++nextRead;
        }
        Block& b = ring[nextWrite % ring.size()];
        if (!pool.wait(b)) {
            ++nextWrite;
            return fail(QStringLiteral("zlib could not deflate a block"));
        }
        if (!io.write(reinterpret_cast<const char*>(b.out.data()), static_cast<qint64>(b.outLength))) {
            ++nextWrite;
            return fail(io.writeError());
        }
        // Combining needs the length of the block's input, not of its compressed output, and works
        // only in input order. The starting value 0 is the CRC of no bytes.
        r.crc = static_cast<quint32>(crc32_combine(r.crc, b.crc, static_cast<z_off_t>(b.length)));
        r.bytesIn += b.length;
        r.bytesOut += b.outLength;
        b.state = Block::State::Free;
        ++nextWrite;
    }
    return r;
}
