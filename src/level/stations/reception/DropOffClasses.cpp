/*
 * Answers whether a drop-off point belongs to a class that is known only by name. A mutex-guarded
 * table maps each name to a predicate, the first query with a non-empty reference adds the game's
 * own classes, and a name missing from the table falls back to the type reference's own test.
 */
#include "level/stations/reception/DropOffClasses.h"

#include <mutex>
#include <unordered_map>

#include "level/stations/reception/PetReception.h"
#include "level/stations/resting/RestingStations.h"

namespace Voredude::Gameplay::Stations {

namespace {

struct Matchers {
    std::mutex mutex;
    std::unordered_map<std::string, DropOffClass::Matcher> byName;
};

Matchers& Table() {
    static Matchers table;
    return table;
}

void RegisterBuiltInsOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        DropOffClass::Register<PetReception>("PetReception");
        DropOffClass::Register<PetReceptionMetropolis>("PetReceptionMetropolis");
        DropOffClass::Register<GenericPetCushion>("GenericPetCushion");
        DropOffClass::Register<Terrarium>("Terrarium");
    });
}

}  // namespace

void DropOffClass::RegisterMatcher(const std::string& name, Matcher matches) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.byName[name] = std::move(matches);
}

bool DropOffClass::Matches(const engine::TypeRef& type, const Workstations::IPetDropOff& dropOff) {
    if (type.Empty()) return false;
    RegisterBuiltInsOnce();
    Matcher matches;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        auto it = table.byName.find(type.Name());
        if (it != table.byName.end()) matches = it->second;
    }
    // Runs on a copy after the lock is released: a matcher that itself registered a name would
    // otherwise block on the mutex this thread already holds.
    if (matches) return matches(dropOff);
    return type.IsClassOf(dropOff);
}

}  // namespace Voredude::Gameplay::Stations
