#include "jobs/recalc/ahead.h"

#include "jobs/jobcontext.h"
#include "vcxler/connection.h"

#include <QElapsedTimer>
#include <algorithm>

Ahead::Ahead(JobContext& c, const QString& database, std::vector<StockRead> stocks)
    : stocks(std::move(stocks)), rowSlots(this->stocks.size()), priceSlots(this->stocks.size()) {
    // The threads hold references to the slots, so both vectors get their full size in the
    // initializer list and must not grow afterwards.
    for (size_t i = 0; i < this->stocks.size(); ++i) {
        start(c, database, rowSlots[i], [this, i](Turn& r) { return readStockRows(r, this->stocks[i]); });
        start(c, database, priceSlots[i], [this, i](Turn& r) { return readStockPrices(r, this->stocks[i]); });
    }
    start(c, database, accountSlot, [](Turn& r) { return readAccountSources(r); });
}

Ahead::~Ahead() {
    {
        QMutexLocker lock(&mutex);
        stopping = true;
    }
    for (Task& thread : threads)
        thread.wait();
}

bool Ahead::stopped() {
    QMutexLocker lock(&mutex);
    return stopping;
}

// Each source on a thread and a connection of its own: the longest read then sets the wait, not
// the sum of them.
template <class T, class Read> void Ahead::start(JobContext& c, const QString& database, Slot<T>& slot, Read read) {
    threads.push_back(
        Executor::start(QStringLiteral("read ahead"), [this, &c, database, &slot, read](const StopToken& stop) {
            // The slot is the reader's until it is done; without a connection of its own the turn reads
            // for itself.
            std::optional<Result<T>> result;
            // A quit of the program leaves the reads not yet begun to the turn, which ends too.
            if (!stopped() && !stop.stopRequested())
                if (const Result<std::unique_ptr<Connection>> db = attempt([&] { return c.openOdbc(database); })) {
                    Turn reader(c, database, **db, **db, &slot.kept);
                    result = read(reader);
                }
            QMutexLocker lock(&mutex);
            slot.result = std::move(result);
            slot.done = true;
            ready.wakeAll();
        }));
}

template <class T, class Read> Result<T> Ahead::take(Turn& t, Slot<T>& slot, Read readOnTurn) {
    QElapsedTimer timer;
    timer.start();
    {
        QMutexLocker lock(&mutex);
        // Every slot shares the one condition, so a wake-up may belong to another slot.
        while (!slot.done)
            ready.wait(&mutex);
    }
    t.counts().waitSeconds += timer.nsecsElapsed() / 1e9;
    if (!slot.result) return readOnTurn();
    t.replay(slot.kept);
    Result<T> r = std::move(*slot.result);
    slot.result.reset(); // taken: a second use reads again
    return r;
}

Result<StockSources> Ahead::stock(Turn& t, const StockRead& r) {
    const auto it = std::find_if(stocks.begin(), stocks.end(), [&](const StockRead& s) { return s.kind == r.kind; });
    if (it == stocks.end()) return readStockSources(t, r);
    const size_t i = size_t(it - stocks.begin());
    return joined([&] { return take(t, rowSlots[i], [&] { return readStockRows(t, r); }); },
                  [&] { return take(t, priceSlots[i], [&] { return readStockPrices(t, r); }); });
}

Result<AccountSources> Ahead::accounts(Turn& t) {
    return take(t, accountSlot, [&] { return readAccountSources(t); });
}
