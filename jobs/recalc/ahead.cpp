#include "jobs/recalc/ahead.h"

#include "jobs/jobcontext.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

Ahead::Ahead(JobContext& c, const QString& database, std::vector<StockRead> stocks)
    : stocks(std::move(stocks)), stockSlots(this->stocks.size()) {
    thread.reset(QThread::create([this, &c, database] { work(c, database); }));
    thread->start();
}

Ahead::~Ahead() {
    {
        QMutexLocker lock(&mutex);
        stopping = true;
    }
    thread->wait();
}

bool Ahead::stopped() {
    QMutexLocker lock(&mutex);
    return stopping;
}

template <class T, class Read>
void Ahead::fill(JobContext& c, const QString& database, Connection* db, Slot<T>& slot, Read read) {
    // The slot is the reader's until it is done.
    std::optional<Result<T>> result;
    if (db && !stopped()) {
        Turn reader(c, database, *db, *db, &slot.kept);
        result = read(reader);
    }
    QMutexLocker lock(&mutex);
    slot.result = std::move(result);
    slot.done = true;
    ready.wakeAll();
}

void Ahead::work(JobContext& c, const QString& database) {
    // Without a connection of its own the turn reads for itself.
    const Result<std::unique_ptr<Connection>> opened = attempt([&] { return c.openOdbc(database); });
    Connection* db = opened ? opened->get() : nullptr;
    for (size_t i = 0; i < stocks.size(); ++i)
        fill(c, database, db, stockSlots[i], [&](Turn& r) { return readStockSources(r, stocks[i]); });
    fill(c, database, db, accountSlot, [](Turn& r) { return readAccountSources(r); });
}

template <class T, class Read> Result<T> Ahead::take(Turn& t, Slot<T>& slot, Read readOnTurn) {
    QElapsedTimer timer;
    timer.start();
    {
        QMutexLocker lock(&mutex);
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
    return take(t, stockSlots[size_t(it - stocks.begin())], [&] { return readStockSources(t, r); });
}

Result<AccountSources> Ahead::accounts(Turn& t) {
    return take(t, accountSlot, [&] { return readAccountSources(t); });
}
