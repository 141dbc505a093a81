/*
 * Keeps the hotel's guests in two parallel lists, the pointers and a life reference for each,
 * which must be added to and erased from together. Setup prepares the waypoints and hiding spots
 * first and then shows a guest for each saved stay it can; later guests come from CreateRandomPet.
 * Both ways end in CreatePet. A guest's object can vanish with its scene, so its pointer is used
 * only after a prune or a check of its life reference.
 */
#include "idle/hotel/pets/HotelPetManager.h"

#include <algorithm>

#include "core/navigation/IGrounded.h"
#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "idle/hotel/pets/HotelPet.h"
#include "idle/hotel/save/HotelSaveData.h"
#include "level/pets/PetBreedProvider.h"
#include "level/rules/pets/PetBreed.h"
#include "level/rules/pets/appearances/IPetAppearanceFactory.h"

namespace Voredude::Idle::Hotel::Pets {

namespace {
// Bounds the search when no id is free. With a single free id among 255, 9999 draws would hit it
// about 39 times on average, so a free one is practically always found.
constexpr int kMaxIdentityDraws = 9999;
constexpr int kIdCount = 255;  // ids 0 to 254
}  // namespace

void HotelPetManager::Setup(const std::string& activePetShopKey, HotelSaveData* saveData,
                            Gameplay::Pets::IPetAppearanceFactory* appearanceFactory) {
    _activePetShop = activePetShopKey;
    _saveData = saveData;
    _appearanceFactory = appearanceFactory;
    _waypoints.clear();
    _hidingSpots.clear();
    for (auto* point : _waypointReferences)
        if (point) _waypoints.push_back(point);
    for (auto* point : _hidingSpotReferences)
        if (point) _hidingSpots.push_back(point);
    // Without a save no guests are shown, but the lists above are already filled for guests made
    // later.
    if (!_saveData) return;
    std::vector<CheckInPtr> stays;
    _saveData->GetAllCheckIns(_activePetShop, stays);
    for (const auto& stay : stays) {
        // A stay whose breed has no template here, or a hotel without waypoints, is skipped (the
        // stay itself stays in the save).
        if (_waypoints.empty()) {
            engine::Log::Error("[Hotel] The hotel of " + _activePetShop + " has no waypoint: the guest " +
                               stay->Pet.ToString() + " is not shown");
            continue;
        }
        auto* waypoint = Utilities::CollectionExtensions::GetRandom(_waypoints);
        // CreatePet leaves the guest in Idle, so it has to be sent roaming here.
        if (auto* pet = CreatePet(stay->Pet, waypoint->GetPositionInSurface().Position)) pet->SetRoaming();
    }
}

void HotelPetManager::Prune() {
    // Runs from the back so that an erase shifts only entries already checked: if entry 1 of four
    // is dead, entries 2 and 3 move down after their turn.
    for (size_t i = _pets.size(); i-- > 0;) {
        if (_lives[i].IsAlive()) continue;
        _pets.erase(_pets.begin() + static_cast<std::ptrdiff_t>(i));
        _lives.erase(_lives.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool HotelPetManager::IsLive(const HotelPet* pet) const {
    // Only the address is compared and the pet itself is never read, so a pointer to a destroyed
    // guest may be asked about.
    for (size_t i = 0; i < _pets.size(); ++i)
        if (_pets[i] == pet) return _lives[i].IsAlive();
    return false;
}

void HotelPetManager::Tick(float deltaTime) {
    Prune();
    // Works on a copy because a guest's tick can lead to guests being added or destroyed. Each one
    // is checked again right before its turn, and one added meanwhile waits for the next tick.
    const auto pets = _pets;
    for (auto* pet : pets)
        if (IsLive(pet)) pet->Tick(deltaTime);
}

Gameplay::Pets::PetBreed* HotelPetManager::TemplateOf(const std::string& breed) const {
    // The breed must be listed for this hotel; being known to the provider isn't enough.
    if (std::find(_availablePetTemplates.begin(), _availablePetTemplates.end(), breed) ==
        _availablePetTemplates.end())
        return nullptr;
    return Gameplay::Pets::PetBreedProvider::GetBreed(breed);
}

HotelPet* HotelPetManager::CreateRandomPet() {
    auto& random = engine::Random::Default();
    bool found = false;
    int id = 0;
    for (int draw = 0; draw < kMaxIdentityDraws && !found; ++draw) {
        id = random.Range(0, kIdCount);
        bool live = false;
        // This list may still hold dead entries, so the life reference is tested before the
        // identity is read. Stored stays of every hotel count as well, because the save looks up
        // ids without regard to the shop.
        for (size_t i = 0; i < _pets.size(); ++i)
            live = live || (_lives[i].IsAlive() && _pets[i]->Identity().Id == id);
        found = !live && !(_saveData && _saveData->HasPetWithId(static_cast<uint8_t>(id)));
    }
    if (!found) {
        // Two guests with one id would share one stay: the arrival is refused instead.
        engine::Log::Error("[Hotel] No free hotel pet id is left: no new guest is made");
        return nullptr;
    }
    std::vector<Gameplay::Pets::PetBreed*> breeds;
    for (const auto& name : _availablePetTemplates)
        if (auto* breed = TemplateOf(name)) breeds.push_back(breed);
    if (breeds.empty()) {
        engine::Log::Error("[Hotel] The hotel of " + _activePetShop +
                           " has no pet template: no new guest is made");
        return nullptr;
    }
    // Shuffles the breeds from the back: with three, the last place swaps with one of indices 0 to
    // 2, then the middle one with 0 or 1. The first breed with an unlocked appearance is then a
    // fair random pick among those that have one.
    for (size_t i = breeds.size(); i > 1; --i)
        std::swap(breeds[i - 1], breeds[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    // Stays the choice when no breed has an unlocked appearance or there is no factory to ask.
    Gameplay::Pets::PetBreed* chosen = breeds.front();
    if (_appearanceFactory) {
        for (auto* breed : breeds) {
            if (_appearanceFactory->HasUnlockedAppearance(*breed)) {
                chosen = breed;
                break;
            }
        }
    }
    PetIdentity identity;
    identity.Id = static_cast<uint8_t>(id);
    identity.Breed = chosen->BreedName();
    identity.AppearanceIndex = _appearanceFactory ? _appearanceFactory->GenerateAppearanceIndex(*chosen) : 0;
    return CreatePet(identity, {0, 1000, 0});
}

HotelPet* HotelPetManager::CreatePet(const PetIdentity& identity, engine::Vector3 position) {
    auto* breed = TemplateOf(identity.Breed);
    if (!breed) {
        engine::Log::Error("[Hotel] No hotel pet template has the breed '" + identity.Breed +
                           "': the guest " + identity.ToString() + " is not shown");
        return nullptr;
    }
    if (!_instantiate) return nullptr;
    HotelPet* pet = _instantiate(*breed, position);
    if (!pet) return nullptr;
    // Setup comes before the guest is listed, so a listed guest has its identity and its states.
    // The caller decides which state follows.
    pet->Setup(identity, _waypoints, _hidingSpots);
    _pets.push_back(pet);
    _lives.emplace_back(static_cast<engine::Object*>(pet));
    return pet;
}

void HotelPetManager::DestroyPet(HotelPet* pet) {
    // Must be read before the erase below, since IsLive searches the same list. A null, unknown or
    // already gone pet is therefore not destroyed.
    const bool live = IsLive(pet);
    for (size_t i = _pets.size(); i-- > 0;) {
        if (_pets[i] != pet) continue;
        _pets.erase(_pets.begin() + static_cast<std::ptrdiff_t>(i));
        _lives.erase(_lives.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (live) engine::GameObject::Destroy(&pet->GetGameObject());
}

void HotelPetManager::SendAllPetsIntoHiding() {
    Prune();
    for (auto* pet : _pets) {
        auto* state = pet->State();
        // Guests being checked out, hurrying to their owner or carried keep their state, so a
        // level start doesn't interrupt the handover.
        if (pet->IsCheckingOut() || dynamic_cast<Returning*>(state) || dynamic_cast<Carried*>(state))
            continue;
        pet->Hide();
    }
}

void HotelPetManager::StopHiding() {
    Prune();
    // Only guests in the Hiding state are touched; one carried or returning meanwhile goes on as
    // it was.
    for (auto* pet : _pets)
        if (pet->IsHiding()) pet->SetRoaming();
}

void HotelPetManager::Dispose() {
    // The lists are emptied afterwards, so a second call, such as the one from OnDestroy, finds
    // nothing left to destroy.
    for (size_t i = _pets.size(); i-- > 0;)
        if (_lives[i].IsAlive()) engine::GameObject::Destroy(&_pets[i]->GetGameObject());
    _pets.clear();
    _lives.clear();
}

}  // namespace Voredude::Idle::Hotel::Pets
