/*
 * Turns the designer's JSON list into entries once, at construction, and answers lookups by pet
 * shop and level index from them. Construction checks only the shape of the entries. The dialogue
 * an entry names is fetched from the library when a lookup reaches it, so a wrong name shows up
 * only once its shop and index come up. A malformed list leaves the whole map empty, while an
 * unusable dialogue costs just its own entry.
 */
#include "narrative/idletutorials/IdleTutorialMap.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "narrative/dialogue/DialogueLibrary.h"
#include "narrative/idletutorials/IdleTutorialData.h"
#include "narrative/idletutorials/IdleTutorialRegistration.h"

namespace Voredude::Tutorials {

namespace {
constexpr const char* kPrefix = "[IdleTutorialMap] ";
}

IdleTutorialMap& IdleTutorialMap::Shipped() {
    static IdleTutorialMap shipped = [] {
        // The kinds are registered before the map is handed out: Data() needs the library to build
        // an IdleTutorialData from its type name.
        RegisterIdleTutorialKinds();
        auto& library = Dialogues::DialogueLibrary::Shipped();
        const auto path = library.Folder() / "IdleTutorialMap.json";
        std::ifstream in(path);
        // With exceptions switched off, broken JSON comes back as a discarded value, so both kinds
        // of failure meet in the check below.
        auto json = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (!in || json.is_discarded()) {
            engine::Log::Error(std::string(kPrefix) + path.string() +
                               " cannot be read; no map tutorial plays");
            // An empty object takes the constructor's early return for a missing "_tutorials", so
            // the failure is logged once and not a second time.
            json = nlohmann::json::object();
        }
        return IdleTutorialMap(library, json, "IdleTutorialMap.json");
    }();
    return shipped;
}

// Keeps a reference to the library, which therefore has to outlive the map.
IdleTutorialMap::IdleTutorialMap(Dialogues::DialogueLibrary& library, const nlohmann::json& json,
                                 const std::string& file)
    : _library(library) {
    Dialogues::DialogueReadContext context(library, file);
    try {
        if (!json.is_object()) context.Fail("", "must be an object");
        if (!json.contains("_tutorials")) return;
        const auto& list = json["_tutorials"];
        if (!list.is_array()) context.Fail("_tutorials", "must be a list");
        for (size_t i = 0; i < list.size(); ++i) {
            context.SetPrefix("_tutorials[" + std::to_string(i) + "].");
            const auto& t = list[i];
            if (!t.is_object()) context.Fail("", "must be an object");
            Tutorial entry;
            // An empty name passes here and is dealt with in Data(): failing now would throw away
            // every other entry as well.
            entry._data = context.Text(t, "_data");
            // Older assets keep the index under "_playAfterLevel".
            entry._playAfterLevelIndex = context.Int(
                t, t.contains("_playAfterLevelIndex") ? "_playAfterLevelIndex" : "_playAfterLevel", 0);
            if (entry._playAfterLevelIndex < 0)
                context.Fail("_playAfterLevelIndex", "a level index is not below 0");
            entry._petShopID = context.Text(t, "_petShopID");
            if (entry._petShopID.empty()) context.Fail("_petShopID", "names the pet shop");
            _tutorials.push_back(std::move(entry));
        }
    } catch (const Dialogues::DialogueDataError& e) {
        engine::Log::Error(std::string(kPrefix) + e.what() + "; no map tutorial plays");
        // Entries read before the fault go too: an error in the third entry also drops the first
        // two, so the map is never half filled.
        _tutorials.clear();
    }
}

IdleTutorialData* IdleTutorialMap::Data(const Tutorial& entry) const {
    if (entry._data.empty()) {
        engine::Log::Error(std::string(kPrefix) + "The entry for " + entry._petShopID + " at level index " +
                           std::to_string(entry._playAfterLevelIndex) + " names no tutorial; skipped");
        return nullptr;
    }
    auto* dialogue = _library.Dialogue(entry._data);
    // The cast gives null for a missing dialogue and for one of another kind alike; `dialogue`
    // itself tells the two apart in the message.
    auto* tutorial = dynamic_cast<IdleTutorialData*>(dialogue);
    if (!tutorial)
        engine::Log::Error(std::string(kPrefix) + "The entry for " + entry._petShopID + " at level index " +
                           std::to_string(entry._playAfterLevelIndex) + " names " + entry._data +
                           (dialogue ? ", which is not a map tutorial" : ", which cannot be read") +
                           "; skipped");
    return tutorial;
}

IdleTutorialData* IdleTutorialMap::Find(const std::string& petShopKey, int levelIndex) const {
    for (const auto& entry : _tutorials) {
        if (entry._petShopID != petShopKey || entry._playAfterLevelIndex != levelIndex) continue;
        // A match without usable data does not end the search: if two entries share a shop and
        // index 3 and the first names an unreadable file, the second is returned.
        if (auto* tutorial = Data(entry)) return tutorial;
    }
    return nullptr;
}

}  // namespace Voredude::Tutorials
