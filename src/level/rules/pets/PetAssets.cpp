// Reading the pet data assets from their designer files, and the "is a" tests of the entity
// classes a pet type may refuse.
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "core/Entity.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/PetPatienceLevel.h"
#include "level/rules/pets/PetSize.h"
#include "level/rules/pets/PetType.h"

namespace Voredude::Gameplay::Pets {

namespace {

// An absent key gives an empty list, while an entry that is not text throws. File order and
// duplicates are kept.
std::vector<engine::TypeRef> ReadTypeRefs(const nlohmann::json& data, const char* key) {
    std::vector<engine::TypeRef> refs;
    if (!data.contains(key)) return refs;
    for (const auto& name : data.at(key)) refs.emplace_back(name.get<std::string>());
    return refs;
}

// The mutex guards the map, so hold it for every access to the tests.
struct EntityKinds {
    std::mutex mutex;
    std::map<std::string, std::function<bool(const Entity&)>, std::less<>> tests;
};

EntityKinds& Kinds() {
    // Built on first use, so a kind can be registered from another file's static initialiser
    // without depending on initialisation order.
    static EntityKinds kinds;
    return kinds;
}

}  // namespace

// Absent keys fall back to the defaults, so an empty object gives a multiplier of 1 and all flags
// false. A key of the wrong kind throws instead of using its default.
std::shared_ptr<PetPatienceLevel> PetPatienceLevel::FromJson(const nlohmann::json& data) {
    auto level = std::make_shared<PetPatienceLevel>();
    level->_prizeMultiplier = data.value("prizeMultiplier", 1.0f);
    level->_awardsHeart = data.value("awardsHeart", false);
    level->_isAnxious = data.value("isAnxious", false);
    level->_isCustom = data.value("isCustom", false);
    return level;
}

std::shared_ptr<PetSize> PetSize::FromJson(const nlohmann::json& data) {
    auto size = std::make_shared<PetSize>();
    // For example, a file with only an effortMultiplier of 2 results in Setup(2, 60).
    size->Setup(data.value("effortMultiplier", 1.0f), data.value("basePatience", 60.0f));
    return size;
}

std::shared_ptr<PetType> PetType::FromJson(const nlohmann::json& data) {
    auto type = std::make_shared<PetType>();
    type->_states = ReadTypeRefs(data, "states");
    type->_desiredItems = ReadTypeRefs(data, "desiredItems");
    // Without this list CanInteractWith refuses nothing.
    type->_invalidEntities = ReadTypeRefs(data, "invalidEntities");
    return type;
}

// Registering a name again replaces its earlier test. The name must equal the one used in the
// designer files, or CanInteractWith will not find the test.
void PetType::RegisterEntityKind(const std::string& name, std::function<bool(const Entity&)> isA) {
    std::lock_guard lock(Kinds().mutex);
    Kinds().tests[name] = std::move(isA);
}

bool PetType::CanInteractWith(const Entity& entity) const {
    // The lock stays held while the tests run, and it is not recursive: a test must not call
    // CanInteractWith or RegisterEntityKind itself.
    std::lock_guard lock(Kinds().mutex);
    for (const auto& invalid : _invalidEntities) {
        auto test = Kinds().tests.find(invalid.Name());
        // A registered test has the last word for its name: if it says no, the type registry is
        // not asked and the loop moves on to the next refused class.
        if (test != Kinds().tests.end()) {
            if (test->second(entity)) return false;
        } else if (invalid.IsClassOf(entity)) {
            // A class known only to the type registry still matches itself.
            return false;
        }
    }
    return true;
}

// Stores only the asset names of type, size and patience levels. The pointers stay null and the
// level list empty until the setters are called, so until then IsLarge is false whatever the file
// says.
std::shared_ptr<PetBreed> PetBreed::FromJson(const nlohmann::json& data) {
    auto breed = std::make_shared<PetBreed>();
    // The one required key: at() throws when it is missing, where value() would fall back to a
    // default.
    breed->_breedName = data.at("breedName").get<std::string>();
    breed->_typeName = data.value("type", std::string());
    breed->_sizeName = data.value("size", std::string());
    if (data.contains("patienceLevels")) {
        for (const auto& name : data.at("patienceLevels"))
            breed->_patienceLevelNames.push_back(name.get<std::string>());
    }
    breed->_customPatienceLevelName = data.value("customPatienceLevel", std::string());
    breed->_patienceLevelsRestoredAfterContained = data.value("patienceLevelsRestoredAfterContained", 1);
    breed->_escape = data.value("escape", 0.0f);
    breed->_escapeTimeBetweenWaypointChange = data.value("escapeTimeBetweenWaypointChange", 5.0f);
    breed->_dropOffWorkstation = engine::TypeRef(data.value("dropOffWorkstation", std::string()));
    breed->_pickUpWorkstation = engine::TypeRef(data.value("pickUpWorkstation", std::string()));
    if (data.contains("petAppearances")) {
        for (const auto& entry : data.at("petAppearances")) {
            PetAppearance appearance;
            appearance.Id = entry.value("id", std::string());
            appearance.Model = entry.value("model", std::string());
            appearance.PetIcon = entry.value("petIcon", std::string());
            appearance.LockedIcon = entry.value("lockedIcon", std::string());
            appearance.SoundData = entry.value("soundData", std::string());
            // An entry with missing keys is still added with empty texts, so indexes match the
            // positions in the file.
            breed->_petAppearances.push_back(std::move(appearance));
        }
    }
    // These three are kept as raw JSON without checking their form; an absent one becomes JSON
    // null.
    breed->_soundData = data.value("soundData", nlohmann::json());
    breed->_animationData = data.value("animationData", nlohmann::json());
    breed->_serviceWeights = data.value("serviceWeights", nlohmann::json());
    return breed;
}

PetAppearance PetBreed::GetPetAppearance(int index) const {
    // With three appearances, 0 to 2 return a copy, while -1 and 3 return an empty one. Asking for
    // index 0 is therefore fine even for a breed without appearances.
    if (index < 0 || static_cast<size_t>(index) >= _petAppearances.size()) return {};
    return _petAppearances[static_cast<size_t>(index)];
}

}  // namespace Voredude::Gameplay::Pets
