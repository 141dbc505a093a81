/*
 * Turns the tutorial asset into a list of pet shops with their level entries and answers lookups
 * on it. Reading checks the entries' shape but keeps a dialogue file's name as plain text; the
 * dialogue library is asked for it when a lookup hits the entry. The first malformed entry ends
 * the reading and empties the list, so the map holds either all the asset lists or nothing. The
 * shipped map is built once, on first use, after the tutorial kinds are registered.
 */
#include "narrative/tutorials/GameplayTutorialMap.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/tutorials/GameplayTutorialData.h"
#include "narrative/tutorials/TutorialRegistration.h"

namespace Voredude::Tutorials {

GameplayTutorialMap& GameplayTutorialMap::Shipped() {
    static GameplayTutorialMap shipped = [] {
        // The kinds go in before the map exists, so they are known by the time a tutorial's file
        // is read through it.
        RegisterTutorialKinds();
        auto& library = Dialogues::DialogueLibrary::Shipped();
        const auto path = library.Folder() / "GameplayTutorialMap.json";
        std::ifstream in(path);
        // With exceptions turned off, malformed text gives a discarded value instead of a throw. A
        // file that did not open gives null here and is caught through the stream's state.
        auto json = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (!in || json.is_discarded()) {
            engine::Log::Error("[GameplayTutorialMap] " + path.string() +
                               " cannot be read; no level has a tutorial");
            // An empty object passes the constructor's check and has no list in it, so the map
            // comes out empty without a second error.
            json = nlohmann::json::object();
        }
        return GameplayTutorialMap(library, json, "GameplayTutorialMap.json");
    }();
    return shipped;
}

GameplayTutorialMap::GameplayTutorialMap(Dialogues::DialogueLibrary& library, const nlohmann::json& json,
                                         const std::string& file)
    : _library(library) {
    Dialogues::DialogueReadContext context(library, file);
    // Fail leaves through the DialogueDataError caught below, so the lines after each check can
    // count on its condition.
    try {
        if (!json.is_object()) context.Fail("", "must be an object");
        // An asset without the list is accepted and means that no level has a tutorial.
        if (!json.contains("_petShopTutorials")) return;
        const auto& shops = json["_petShopTutorials"];
        if (!shops.is_array()) context.Fail("_petShopTutorials", "must be a list");
        for (size_t i = 0; i < shops.size(); ++i) {
            context.SetPrefix("_petShopTutorials[" + std::to_string(i) + "].");
            const auto& shop = shops[i];
            if (!shop.is_object()) context.Fail("", "must be an object");
            PetShopTutorial entry;
            entry._petShopId = context.Text(shop, "_petShopId");
            if (entry._petShopId.empty()) context.Fail("_petShopId", "names the pet shop");
            if (shop.contains("_tutorials")) {
                if (!shop["_tutorials"].is_array()) context.Fail("_tutorials", "must be a list");
                for (size_t k = 0; k < shop["_tutorials"].size(); ++k) {
                    // The prefix lets an error name its entry: the second tutorial of the first
                    // shop is reported under _petShopTutorials[0]._tutorials[1].
                    context.SetPrefix("_petShopTutorials[" + std::to_string(i) + "]._tutorials[" +
                                      std::to_string(k) + "].");
                    const auto& t = shop["_tutorials"][k];
                    if (!t.is_object()) context.Fail("", "must be an object");
                    // An entry with neither index key gets 0, the shop's first level.
                    Tutorial tutorial;
                    // Older assets keep the index under "_playLevel".
                    tutorial._playLevelIndex =
                        context.Int(t, t.contains("_playLevelIndex") ? "_playLevelIndex" : "_playLevel", 0);
                    if (tutorial._playLevelIndex < 0)
                        context.Fail("_playLevelIndex", "a level index is not below 0");
                    tutorial._tutorialData = context.Text(t, "_tutorialData");
                    if (tutorial._tutorialData.empty())
                        context.Fail("_tutorialData", "names the tutorial's file");
                    entry._tutorials.push_back(std::move(tutorial));
                }
            }
            _petShopTutorials.push_back(std::move(entry));
        }
    } catch (const Dialogues::DialogueDataError& e) {
        engine::Log::Error(std::string("[GameplayTutorialMap] ") + e.what() + "; no level has a tutorial");
        // Shops read before the faulty one go too: when the third is malformed, the first two lose
        // their tutorials as well.
        _petShopTutorials.clear();
    }
}

const std::vector<GameplayTutorialMap::Tutorial>& GameplayTutorialMap::GetPetShopTutorials(
    const std::string& petShopId) const {
    // Static because the caller gets a reference, which has to outlive this call.
    static const std::vector<Tutorial> none;
    for (const auto& shop : _petShopTutorials)
        if (shop._petShopId == petShopId) return shop._tutorials;
    return none;
}

GameplayTutorialData* GameplayTutorialMap::GetTutorial(const std::string& petShopId, int levelIndex) const {
    for (const auto& tutorial : GetPetShopTutorials(petShopId)) {
        // The first entry with this index decides. If its dialogue is missing or of another kind
        // the result is null, and later entries with the same index are not tried.
        if (tutorial._playLevelIndex != levelIndex) continue;
        auto* dialogue = _library.Dialogue(tutorial._tutorialData);
        auto* typed = dynamic_cast<GameplayTutorialData*>(dialogue);
        if (dialogue && !typed)
            engine::Log::Error("[GameplayTutorialMap] '" + tutorial._tutorialData +
                               "' is not a level tutorial");
        return typed;
    }
    return nullptr;
}

}  // namespace Voredude::Tutorials
