/*
 * Keeps the process-wide list of serializer entries behind a mutex. Add, Remove and All each take
 * the lock for their whole work, so they may be called from different threads.
 */
#include "persistence/save/SaveDataModuleSerializers.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace Voredude::SaveService {

namespace {

struct Registry {
    std::mutex mutex;
    int nextId = 1;
    std::vector<std::pair<int, SaveDataModuleSerializers::Entry>> entries;
};

// Made on first use, so registrations from static initialisers of any file find it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

int SaveDataModuleSerializers::Add(Entry entry) {
    auto& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer entry.
    const int id = registry.nextId++;
    registry.entries.emplace_back(id, std::move(entry));
    return id;
}

void SaveDataModuleSerializers::Remove(int id) {
    auto& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // An unknown id changes nothing, and the remaining entries keep their order.
    std::erase_if(registry.entries, [id](const auto& e) { return e.first == id; });
}

// Returns a copy, so the caller can run the Create functions without holding the lock, and later
// changes to the table do not touch its list.
std::vector<SaveDataModuleSerializers::Entry> SaveDataModuleSerializers::All() {
    auto& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<Entry> all;
    all.reserve(registry.entries.size());
    for (const auto& [id, entry] : registry.entries) all.push_back(entry);
    return all;
}

}  // namespace Voredude::SaveService
