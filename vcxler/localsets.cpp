#include "vcxler/localsets.h"

#include <QThreadStorage>

LocalSets& LocalSets::instance() {
    // Each thread is a data session of its own: a job's sets never close another thread's. Qt's
    // thread storage, not thread_local: mingw's runtime frees a thread's storage before it runs
    // the destructors of such objects, which damages the heap when a worker ends.
    static QThreadStorage<LocalSets*> registry;
    if (!registry.hasLocalData()) registry.setLocalData(new LocalSets);
    return *registry.localData();
}

LocalSet& LocalSets::create(const QString& name, std::vector<LocalSet::Field> fields, const void* owner) {
    return put(std::make_unique<LocalSet>(name, std::move(fields)), owner);
}

LocalSet& LocalSets::put(std::unique_ptr<LocalSet> set, const void* owner) {
    Entry& e = sets[set->name().toLower()];
    // The old set goes first, so that nothing keeps two sets of one name.
    e.set.reset();
    e.set = std::move(set);
    e.owner = owner;
    return *e.set;
}

LocalSet* LocalSets::find(const QString& name) const {
    auto it = sets.find(name.toLower());
    return it == sets.end() ? nullptr : it->second.set.get();
}

LocalSet* LocalSets::findOwned(const QString& name, const void* owner) const {
    auto it = sets.find(name.toLower());
    if (it == sets.end() || it->second.owner != owner) return nullptr;
    return it->second.set.get();
}

void LocalSets::close(const QString& name) {
    sets.erase(name.toLower());
}

void LocalSets::closeOwned(const QString& name, const void* owner) {
    auto it = sets.find(name.toLower());
    if (it != sets.end() && it->second.owner == owner) sets.erase(it);
}

void LocalSets::clear() {
    sets.clear();
}
