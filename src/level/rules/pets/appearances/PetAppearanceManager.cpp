/*
 * Decides which looks new pets may get. Setup reads each shop's remote list and fills _unlockedIds
 * from saved progress, and UpdateAppearanceList adds to it as levels are completed. Each level
 * begin replaces the priority ids and their breeds, and GenerateAppearance uses up those ids
 * before it picks at random. Lookups by id search the breeds rather than the remote lists, so they
 * also find locked appearances.
 */
#include "level/rules/pets/appearances/PetAppearanceManager.h"

#include <algorithm>

#include "content/IRemoteConfigService.h"
#include "content/RemoteConfig.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/pets/PetBreed.h"
#include "persistence/save/PetShopSaveData.h"

namespace Voredude::Gameplay::Pets {

using ServiceLocator::GameServices;

namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool BreedHas(const PetBreed& breed, const std::string& id) {
    for (const PetAppearance& appearance : breed.PetAppearances()) {
        if (appearance.Id == id) return true;
    }
    return false;
}

// The first breed in provider order wins if several share the id.
PetBreed* BreedOwning(const std::string& id) {
    for (PetBreed* breed : PetBreedProvider::Breeds()) {
        if (breed != nullptr && BreedHas(*breed, id)) return breed;
    }
    return nullptr;
}

}  // namespace

// The event manager was given this object's address, so the listener has to be gone before the
// object is.
PetAppearanceManager::~PetAppearanceManager() {
    Dispose();
}

void PetAppearanceManager::Setup(const std::vector<std::string>& petShopKeys,
                                 SaveService::PetShopSaveData& petShopSaveData) {
    auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>();
    for (const std::string& key : petShopKeys) {
        // Without the remote service no list is read and nothing is unlocked here, so
        // GenerateAppearance falls back to a breed's first appearance.
        if (remote == nullptr) break;
        std::optional<ListOfPetAppearancesRemoteData> list =
            remote->GetValue<ListOfPetAppearancesRemoteData>(key + RemoteKeySuffix);
        // A shop without a remote value gets no map entry, which is how GetPetShopAppearancesData
        // later tells "no list" from an empty one.
        if (!list) continue;
        _petShopsListOfPetAppearances[key] = *list;
        const int completed = petShopSaveData.GetData(key).LevelsCompleted;
        for (const PetAppearanceRemoteData& entry : list->AppearanceList) {
            // Catches up on everything earned so far: with 3 completed levels, entries for 0 to 3
            // unlock and one for 4 waits. The Contains test keeps an id listed by two shops from
            // being stored twice.
            if (entry.UnlockedAtLevel <= completed && !Contains(_unlockedIds, entry.Id)) {
                _unlockedIds.push_back(entry.Id);
            }
        }
    }
    // Runs after all lists are in, because it compares the shops with each other.
    Validate();
    // The flag keeps a second Setup from registering the listener twice.
    if (auto* events = GameServices::GetService<IEventManager>(); events != nullptr && !_listening) {
        events->AddEventListener<Events::LevelBeginEvent>(this, &PetAppearanceManager::HandleLevelBegin);
        _listening = true;
    }
}

void PetAppearanceManager::Dispose() {
    if (!_listening) return;
    // Cleared even when the event service is already gone, so a repeated call, such as the
    // destructor's after an explicit Dispose, does nothing.
    _listening = false;
    if (auto* events = GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<Events::LevelBeginEvent>(this, &PetAppearanceManager::HandleLevelBegin);
    }
}

// Checks both directions, breeds against lists and lists against breeds, then looks for ids shared
// between shops. It changes nothing.
void PetAppearanceManager::Validate() const {
    for (PetBreed* breed : PetBreedProvider::Breeds()) {
        for (const PetAppearance& appearance : breed->PetAppearances()) {
            bool listed = false;
            for (const auto& [key, list] : _petShopsListOfPetAppearances) {
                for (const auto& entry : list.AppearanceList) listed = listed || entry.Id == appearance.Id;
            }
            if (!listed) {
                engine::Log::Warning(
                    "[PetAppearanceManager] Breed Appearance without compatible remote config! Id: " +
                    appearance.Id + ", BreedName: " + breed->BreedName());
            }
        }
    }
    for (const auto& [key, list] : _petShopsListOfPetAppearances) {
        for (const auto& entry : list.AppearanceList) {
            if (BreedOwning(entry.Id) == nullptr) {
                engine::Log::Warning(
                    "[PetAppearanceManager] PetAppearance RemoteData without compatible breed! Id: " +
                    entry.Id + ", PetShop: " + key);
            }
            for (const auto& [otherKey, otherList] : _petShopsListOfPetAppearances) {
                // Only other shops are compared, so an id repeated within one list is not
                // reported.
                if (otherKey == key) continue;
                const bool duplicate =
                    std::any_of(otherList.AppearanceList.begin(), otherList.AppearanceList.end(),
                                [&](const PetAppearanceRemoteData& other) { return other.Id == entry.Id; });
                if (duplicate) {
                    engine::Log::Warning("[PetAppearanceManager] Duplicate Id on remote config! Id: " +
                                         entry.Id + ", PetShop: " + key);
                    // One warning per entry is enough. An id in two shops is still reported twice,
                    // once under each shop's name.
                    break;
                }
            }
        }
    }
}

std::vector<std::string> PetAppearanceManager::GetAppearancesUnlockedAtLevel(const std::string& petShopKey,
                                                                             int level) const {
    std::vector<std::string> ids;
    auto found = _petShopsListOfPetAppearances.find(petShopKey);
    if (found == _petShopsListOfPetAppearances.end()) return ids;
    for (const auto& entry : found->second.AppearanceList) {
        // An exact match, unlike the "up to" test in Setup: for level 4 an entry for 3 is left
        // out.
        if (entry.UnlockedAtLevel == level) ids.push_back(entry.Id);
    }
    return ids;
}

// Adds the ids of this one level only, so it has to be called for each completed count in turn;
// going from 3 straight to 5 would leave out the entries for 4.
void PetAppearanceManager::UpdateAppearanceList(const std::string& petShopKey, int level) {
    for (std::string& id : GetAppearancesUnlockedAtLevel(petShopKey, level))
        _unlockedIds.push_back(std::move(id));
}

void PetAppearanceManager::HandleLevelBegin(Events::LevelBeginEvent* event) {
    if (event == nullptr) return;
    // Replaces the whole list, so priority ids not used up in the previous level lose their
    // precedence.
    _appearancesUnlockedAtPreviousLevel =
        GetAppearancesUnlockedAtLevel(event->PetShopKey(), event->LevelIndex());
    _priorityBreeds.clear();
    for (const std::string& id : _appearancesUnlockedAtPreviousLevel) {
        // A breed owning two of the new ids is listed twice; ids without a breed are skipped.
        if (PetBreed* breed = BreedOwning(id)) _priorityBreeds.push_back(breed);
    }
}

bool PetAppearanceManager::IsUnlocked(const std::string& id) const {
    return Contains(_unlockedIds, id);
}

// Tries a priority id first, then a random unlocked appearance. If a breed has a, b and c unlocked
// and c is a priority id, the first call returns c and later calls in that level pick at random
// among all three.
PetAppearance PetAppearanceManager::GenerateAppearance(const PetBreed& petBreed) {
    std::vector<const PetAppearance*> unlocked;
    for (const PetAppearance& appearance : petBreed.PetAppearances()) {
        if (IsUnlocked(appearance.Id)) unlocked.push_back(&appearance);
    }
    if (unlocked.empty()) {
        engine::Log::Warning("No appearance unlocked for breed: " + petBreed.BreedName());
        // A pet still needs a look, so the breed's first appearance is used although it is locked.
        return petBreed.GetPetAppearance(0);
    }
    if (!_appearancesUnlockedAtPreviousLevel.empty()) {
        for (const PetAppearance& appearance : petBreed.PetAppearances()) {
            auto priority = std::find(_appearancesUnlockedAtPreviousLevel.begin(),
                                      _appearancesUnlockedAtPreviousLevel.end(), appearance.Id);
            if (priority == _appearancesUnlockedAtPreviousLevel.end()) continue;
            // Used up here, so each priority entry is forced on one pet only.
            _appearancesUnlockedAtPreviousLevel.erase(priority);
            return appearance;
        }
    }
    return *Utilities::CollectionExtensions::GetRandom(unlocked);
}

// Goes through GenerateAppearance, so asking for an index uses up a priority id just as asking for
// the appearance does.
int PetAppearanceManager::GenerateAppearanceIndex(const PetBreed& petBreed) {
    const PetAppearance chosen = GenerateAppearance(petBreed);
    const auto& appearances = petBreed.PetAppearances();
    for (size_t index = 0; index < appearances.size(); ++index) {
        if (appearances[index] == chosen) return static_cast<int>(index);
    }
    // Reached only when the chosen id is not in the breed's own list.
    return 0;
}

bool PetAppearanceManager::HasUnlockedAppearance(const PetBreed& petBreed) const {
    for (const PetAppearance& appearance : petBreed.PetAppearances()) {
        if (IsUnlocked(appearance.Id)) return true;
    }
    return false;
}

PetAppearance PetAppearanceManager::GetAppearance(const std::string& appearanceId) const {
    for (PetBreed* breed : PetBreedProvider::Breeds()) {
        for (const PetAppearance& appearance : breed->PetAppearances()) {
            if (appearance.Id == appearanceId) return appearance;
        }
    }
    return {};
}

PetSize* PetAppearanceManager::GetSize(const std::string& appearanceId) const {
    PetBreed* breed = BreedOwning(appearanceId);
    return breed != nullptr ? breed->Size() : nullptr;
}

std::optional<std::vector<PetAppearanceRemoteData>> PetAppearanceManager::GetPetShopAppearancesData(
    const std::string& petShopId) const {
    auto found = _petShopsListOfPetAppearances.find(petShopId);
    if (found == _petShopsListOfPetAppearances.end()) return std::nullopt;
    return found->second.AppearanceList;
}

}  // namespace Voredude::Gameplay::Pets
