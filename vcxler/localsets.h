#pragma once

#include "vcxler/localset.h"

#include <QString>
#include <map>
#include <memory>

// The registry of the calling thread: one local set per name. A set put under a name in use
// closes the set that had it. Threads do not see each other's sets.
class LocalSets {
public:
    static LocalSets& instance();

    // Creates (replacing and so closing any set of that name) and returns the new set.
    LocalSet& create(const QString& name, std::vector<LocalSet::Field> fields, const void* owner = nullptr);
    // Puts a set built elsewhere under its own name, replacing (closing) any set of that name.
    LocalSet& put(std::unique_ptr<LocalSet> set, const void* owner = nullptr);
    LocalSet* find(const QString& name) const;
    // The set of that name if `owner` still has it.
    LocalSet* findOwned(const QString& name, const void* owner) const;
    void close(const QString& name);
    // Closes the set of that name only if `owner` still has it.
    void closeOwned(const QString& name, const void* owner);
    void clear();
    int size() const { return int(sets.size()); }

private:
    struct Entry {
        std::unique_ptr<LocalSet> set;
        const void* owner = nullptr;
    };
    std::map<QString, Entry> sets; // keyed by lower-case name
};
