#pragma once

#include "base/executor.h"
#include "jobs/recalc/sources.h"
#include "jobs/recalc/turn.h"

#include <QMutex>
#include <QWaitCondition>
#include <memory>
#include <optional>
#include <vector>

class JobContext;

// Reads the sources of later phases on a thread and a connection of its own while the turn runs
// the earlier phases, so that the server works on the reads while the turn builds and sends. None
// of the turn's statements write these sources, so the rows are the ones the turn would read itself.
class Ahead {
public:
    Ahead(JobContext& c, const QString& database, std::vector<StockRead> stocks);
    ~Ahead(); // after the reads under way
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;

    // The sources as the turn's own read would give them, with what that read would have said
    // given out on the turn now; read on the turn when they were not read ahead.
    Result<StockSources> stock(Turn& t, const StockRead& r);
    Result<AccountSources> accounts(Turn& t);

private:
    template <class T> struct Slot {
        Kept kept;
        std::optional<Result<T>> result; // none: read on the turn
        bool done = false;
    };
    template <class T, class Read> Result<T> take(Turn& t, Slot<T>& slot, Read readOnTurn);
    template <class T, class Read> void start(JobContext& c, const QString& database, Slot<T>& slot, Read read);
    bool stopped();

    const std::vector<StockRead> stocks;
    // Per kind its rows and its last prices, each read apart: the goods' two halves take about as long.
    std::vector<Slot<StockSources>> rowSlots;
    std::vector<Slot<StockPrices>> priceSlots;
    Slot<AccountSources> accountSlot;
    QMutex mutex;
    QWaitCondition ready;
    bool stopping = false;
    std::vector<Task> threads;
};
