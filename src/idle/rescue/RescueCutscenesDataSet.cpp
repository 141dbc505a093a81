/*
 * Turns the JSON of a shop's rescue story and resident animal into checked values. Both readers go
 * through Bad at the first mistake, so the caller gets a complete object or an exception. Dialogue
 * names are not looked up while parsing; a wrong one shows only when the dialogue is first asked
 * for.
 */
#include "idle/rescue/RescueCutscenesDataSet.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "narrative/dialogue/DialogueLibrary.h"

namespace Voredude::Idle::Rescue {

namespace {

[[noreturn]] void Bad(const std::string& what) {
    throw std::runtime_error("PetShopData: " + what);
}

// The field is required. The range is checked as long long before narrowing, so 3000000000 is
// refused instead of wrapping into an int, and 2.0 is refused because it is not stored as an
// integer.
int Index(const nlohmann::json& data, const char* field, const char* where) {
    auto it = data.find(field);
    if (it == data.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
        it->get<long long>() > 100000)
        Bad(std::string(where) + " needs \"" + field + "\": a whole number from 0 to 100000");
    return it->get<int>();
}

// Unlike Index, a missing field is fine and gives the fallback, but a present one must be valid: 0
// or null throws.
float Positive(const nlohmann::json& data, const char* field, float fallback) {
    auto it = data.find(field);
    if (it == data.end()) return fallback;
    if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 100)
        Bad(std::string("'rescuedPet' needs \"") + field + "\" above 0 and at most 100");
    return it->get<float>();
}

}  // namespace

Dialogues::DialogueData* RescueCutscenesDataSet::CutsceneData::Dialogue() const {
    // Only a found dialogue is remembered; after a failed lookup the next call asks the library
    // again.
    if (!_dialogue) _dialogue = Dialogues::DialogueLibrary::Shipped().Dialogue(_dialogueName);
    return _dialogue;
}

RescueCutscenesDataSet RescueCutscenesDataSet::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) Bad("'rescueCutscenes' must be an object");
    std::vector<CutsceneData> cutscenes;
    // The list may be left out, which gives an empty set, yet "rescueLevelIndex" is still required
    // below.
    if (auto it = data.find("cutsceneSet"); it != data.end()) {
        if (!it->is_array()) Bad("'rescueCutscenes.cutsceneSet' must be a list");
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("dialogue") || !entry["dialogue"].is_string() ||
                entry["dialogue"].get<std::string>().empty())
                Bad("'rescueCutscenes.cutsceneSet' entries need a \"dialogue\" name");
            cutscenes.emplace_back(
                entry["dialogue"].get<std::string>(),
                Index(entry, "playAfterLevelIndex", "a 'rescueCutscenes.cutsceneSet' entry"));
        }
    }
    return RescueCutscenesDataSet(std::move(cutscenes), Index(data, "rescueLevelIndex", "'rescueCutscenes'"));
}

RescuedPetTemplate RescuedPetTemplate::FromJson(const nlohmann::json& data) {
    if (!data.is_object()) Bad("'rescuedPet' must be an object");
    RescuedPetTemplate pet;
    if (auto it = data.find("look"); it != data.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) Bad("'rescuedPet.look' must name a picture");
        pet.Look = it->get<std::string>();
    }
    // The struct's own default is passed as the fallback, so without "size" the animal stays at
    // 0.9.
    pet.Size = Positive(data, "size", pet.Size);
    pet.Speed = Positive(data, "speed", pet.Speed);
    return pet;
}

}  // namespace Voredude::Idle::Rescue
