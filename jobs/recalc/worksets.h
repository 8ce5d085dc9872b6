#pragma once

#include "config/result.h"

#include <optional>
#include <vector>

class Turn;

// The keys of one working set, or the failure that kept it from being filled: the turn goes on and
// ends at the first use of the set.
template <class T> struct WorkingSet {
    std::vector<T> rows;
    std::optional<Failure> error;
    Result<const std::vector<T>*> use() const {
        if (error) return std::unexpected(*error);
        return &rows;
    }
};

struct Tank {
    std::optional<long long> fuel; // tsbag
    long long number = 0;          // tsira
};

struct WorkingSets {
    WorkingSet<long long> gcrt;    // cari: csira, ascending
    WorkingSet<long long> gncemt;  // emtia: esira, ascending
    WorkingSet<long long> gncyag;  // yag: ysira, ascending
    WorkingSet<long long> gncaykt; // ayakit: asira, ascending
    WorkingSet<Tank> gnctank;      // tank: ascending tsira, so a fuel's first tank stays the same run after run
};

// Fills the five working sets on the adapter connection, each by itself, in the order cari, emtia,
// yag, ayakit, tank; a failure is shown and the others are still filled.
WorkingSets dgcursorac(Turn& t);
