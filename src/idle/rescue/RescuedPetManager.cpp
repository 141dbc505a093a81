/*
 * Ties the rescued animal's life on the map to game events. Setup finds the save data, publishes
 * the pet names to localization and subscribes to the bus; from then on a shop load, a rescue, a
 * level start or a typed name each reach their handler. The handlers share the loaded shop, its
 * key and the one pet pointer, which is null while no animal is shown. Dispose undoes all of this
 * and can be called again without effect.
 */
#include "idle/rescue/RescuedPetManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "idle/IdleSystem.h"
#include "idle/events/IdleEvents.h"
#include "idle/events/PetRescuedEvent.h"
#include "idle/petshop/PetShopData.h"
#include "idle/rescue/IRescuedPetMovementWaypointProvider.h"
#include "idle/rescue/PetNameConstantProvider.h"
#include "idle/rescue/RescuedPet.h"
#include "idle/rescue/RescuedPetName.h"
#include "level/rules/events/LevelEvents.h"
#include "narrative/dialogue/EffectView.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::Rescue {

using ServiceLocator::GameServices;

namespace {
constexpr const char* kLog = "[RescuedPetManager] ";
}

RescuedPetManager::RescuedPetManager() = default;
RescuedPetManager::~RescuedPetManager() = default;

void RescuedPetManager::Setup(std::shared_ptr<const PetShop::PetShopDataSet> petShopDataSet) {
    auto* save = GameServices::GetService<SaveService::ISaveService>();
    auto* data = save ? save->SaveData() : nullptr;
    // Stays null when there is no save service or no module. A shop load then spawns no pet and
    // typed names are dropped, but PetRescuedEvent can still bring the animal in.
    _petShopSaveData = data ? data->GetData<SaveService::PetShopSaveData>() : nullptr;
    if (_petShopSaveData) {
        _petNameConstantProvider =
            std::make_unique<PetNameConstantProvider>(*_petShopSaveData, petShopDataSet);
        // Localization is handed a raw pointer while this manager keeps ownership, so Dispose must
        // remove the provider there before it frees it.
        if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
            localization->AddConstantProvider(_petNameConstantProvider.get());
    } else {
        engine::Log::Error(std::string(kLog) + "The save holds no PetShopSaveData: pet names are not kept");
    }
    auto* bus = GameServices::GetService<IEventManager>();
    // A repeated Setup refreshes the save data above but must not subscribe twice, or each event
    // would be handled twice.
    if (!bus || _listening) return;
    _listening = true;
    bus->AddEventListener<Events::PetShopLoadedEvent>(this, &RescuedPetManager::HandlePetShopLoaded);
    bus->AddEventListener<Gameplay::Events::LevelBeginEvent>(this, &RescuedPetManager::HandleLevelBegin);
    bus->AddEventListener<Events::PetRescuedEvent>(this, &RescuedPetManager::HandlePetRescued);
    bus->AddEventListener<Dialogues::RescuedPetNameSetEvent>(this, &RescuedPetManager::HandlePetNameSet);
}

void RescuedPetManager::Tick(float deltaTime) {
    if (_pet) _pet->Tick(deltaTime);
}

void RescuedPetManager::HandleLevelEnded() {
    // Called directly, not through the bus: it is the counterpart of HandleLevelBegin and does
    // nothing when the shop has no pet.
    if (_pet) _pet->UnHide();
}

void RescuedPetManager::Dispose() {
    DestroyPet();
    if (_petNameConstantProvider) {
        _petNameConstantProvider->Dispose();
        // Asked again: at the end of the run the service may already be gone.
        if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
            localization->RemoveConstantProvider(_petNameConstantProvider.get());
        _petNameConstantProvider.reset();
    }
    if (_listening) {
        if (auto* bus = GameServices::GetService<IEventManager>()) {
            bus->RemoveEventListener<Events::PetShopLoadedEvent>(this,
                                                                 &RescuedPetManager::HandlePetShopLoaded);
            bus->RemoveEventListener<Gameplay::Events::LevelBeginEvent>(this,
                                                                        &RescuedPetManager::HandleLevelBegin);
            bus->RemoveEventListener<Events::PetRescuedEvent>(this, &RescuedPetManager::HandlePetRescued);
            bus->RemoveEventListener<Dialogues::RescuedPetNameSetEvent>(this,
                                                                        &RescuedPetManager::HandlePetNameSet);
        }
        // Cleared even when the bus is already gone, so that a later Setup subscribes again.
        _listening = false;
    }
}

void RescuedPetManager::OnDestroy() {
    // Dispose may have run before; the null checks and the listening flag make the second run do
    // nothing.
    Dispose();
    // The map's root holds this manager; it must not reach it once it is gone.
    if (auto* idle = IdleSystem::Current(); idle && idle->_rescuedPetManager == this)
        idle->_rescuedPetManager = nullptr;
}

void RescuedPetManager::HandlePetShopLoaded(Events::PetShopLoadedEvent* e) {
    // The old shop's pet goes first, whatever the new shop turns out to hold, even when the event
    // brings none.
    DestroyPet();
    _petShop = e ? e->PetShop : nullptr;
    // An empty key stands for no loaded shop; HandlePetNameSet relies on that to refuse names.
    _petShopKey = _petShop ? _petShop->PetShopKeyText() : std::string();
    if (!_petShop || !_petShopSaveData || !_petShop->RescuedPet()) return;
    const int completed = _petShopSaveData->GetData(_petShopKey).LevelsCompleted;
    // LevelsCompleted is a count and the rescue level an index from zero, hence the − 1. With
    // rescue index 4, five completed levels give 4 >= 4 and the pet appears; four give 3 and it
    // does not.
    if (completed - 1 >= _petShop->RescueCutscenes().RescueLevelIndex()) Spawn();
}

void RescuedPetManager::HandleLevelBegin(Gameplay::Events::LevelBeginEvent*) {
    if (_pet) _pet->MoveToHide();
}

void RescuedPetManager::HandlePetRescued(Events::PetRescuedEvent*) {
    // The pet may already be there, for instance when the cutscene is replayed for an unnamed
    // animal; a second one would leave the first without an owner.
    if (!_pet) Spawn();
}

void RescuedPetManager::HandlePetNameSet(Dialogues::RescuedPetNameSetEvent* e) {
    if (!e || !_petShopSaveData || _petShopKey.empty()) return;
    // The event carries the text as typed, so cleaning happens here, before anything is stored.
    const std::string name = RescuedPetName::Clean(e->PetName());
    if (name.empty()) {
        // Nothing printable was typed: the step stays and the old name is kept.
        engine::Log::Warning(std::string(kLog) + "A pet name with nothing printable in it was not kept");
        return;
    }
    // A record exists once read; the shop's record is made here if it was never written.
    _petShopSaveData->GetData(_petShopKey);
    _petShopSaveData->SetRescuedPetName(_petShopKey, name);
    // Logs the size in bytes and not the name itself, since the name is the player's own text.
    engine::Log::Info(std::string(kLog) + "The rescued pet of " + _petShopKey + " is named (" +
                      std::to_string(name.size()) + " bytes)");
    // Sent after the name is stored, because the naming view takes this event as its sign to
    // finish. The early returns above send nothing, so the view stays open.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->DispatchEvent(Dialogues::RescuedPetNameRegisteredEvent());
}

void RescuedPetManager::Spawn() {
    // Needs a loaded shop with a pet template and the scene builder's factory; without one of them
    // no pet is made and nothing is logged.
    if (!_petShop || !_petShop->RescuedPet() || !_instantiate) return;
    auto* provider = GameServices::GetService<Movement::IRescuedPetMovementWaypointProvider>();
    _spawnPoint = provider ? provider->SpawnWaypoint() : nullptr;
    if (!_spawnPoint) {
        engine::Log::Error(std::string(kLog) + _petShopKey +
                           " has no rescue spawn waypoint: no pet is shown");
        return;
    }
    // The pet becomes a child of this manager's object and starts at the spawn waypoint's
    // position.
    _pet = _instantiate(*_petShop->RescuedPet(), _spawnPoint->GetGameObject().Position(), GetGameObject());
    if (!_pet) return;
    // Until Setup has run the pet has no state machine, and its Tick would do nothing.
    _pet->Setup(_spawnPoint);
    engine::Log::Info(std::string(kLog) + "The rescued pet of " + _petShopKey + " is on the map");
}

void RescuedPetManager::DestroyPet() {
    if (!_pet) return;
    engine::GameObject::Destroy(&_pet->GetGameObject());
    // Cleared at once so that Tick and the handlers see no pet, and a later rescue can spawn a new
    // one.
    _pet = nullptr;
}

}  // namespace Voredude::Idle::Rescue
