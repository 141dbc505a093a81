/*
 * Runs the hotel of one pet shop: it picks the level from the save, starts the client, pet and
 * check-in managers, and ticks them. Awake waits for the shop's scene to load; StartHotel then
 * applies remote tuning, fits the saved level to the data and starts the managers if enough levels
 * are completed. Otherwise a later win starts them. Gameplay events pause and resume the visitors,
 * and a purchase switches the level. `_started` marks that the load was handled, `_isSystemOn`
 * that the managers are set up, and `_listening` that the gameplay events are subscribed.
 */
#include "idle/hotel/HotelSystem.h"

#include "content/BundleResources.h"
#include "content/IRemoteConfigService.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "economy/currencies/CurrencySaveData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "idle/IdleSystem.h"
#include "idle/events/IdleEvents.h"
#include "idle/hotel/HotelCheckInManager.h"
#include "idle/hotel/HotelCheckInNotifications.h"
#include "idle/hotel/HotelData.h"
#include "idle/hotel/HotelEvents.h"
#include "idle/hotel/clients/HotelClientManager.h"
#include "idle/hotel/pets/HotelPetManager.h"
#include "idle/petshop/IPetShopDataProvider.h"
#include "idle/petshop/PetShopData.h"
#include "idle/petshop/PetShopDataSet.h"
#include "level/pets/ISkinService.h"
#include "level/rules/events/LevelEvents.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/PetShopSaveData.h"
#include "persistence/save/SaveData.h"

namespace Voredude::Idle::Hotel {

using ServiceLocator::GameServices;
namespace GameplayEvents = Gameplay::Events;

namespace {

SaveService::SaveData* CurrentSave() {
    auto* service = GameServices::GetService<SaveService::ISaveService>();
    return service ? service->SaveData() : nullptr;
}

// Clients() returns a reference, so it needs an empty list that outlives the call when there is no
// client manager.
const std::vector<Clients::HotelClient*>& NoClients() {
    static const std::vector<Clients::HotelClient*> none;
    return none;
}

}  // namespace

HotelSystem::HotelSystem() = default;
HotelSystem::~HotelSystem() = default;

const std::vector<Clients::HotelClient*>& HotelSystem::Clients() const {
    return _clientManager ? _clientManager->Clients() : NoClients();
}

void HotelSystem::Awake() {
    GameServices::RegisterService<IHotelService>(this);
    _registered = true;
    // The load event is subscribed apart from Listen, which comes only once the hotel has its data
    // and save.
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->AddEventListener<Events::PetShopLoadedEvent>(this, &HotelSystem::HandlePetShopLoaded);
}

void HotelSystem::HandlePetShopLoaded(Events::PetShopLoadedEvent* e) {
    // Events for another scene are ignored, and so is a second load event, which keeps StartHotel
    // to a single run.
    if (!e || _started || e->Scene != GetGameObject().GetScene()) return;
    StartHotel();
}

void HotelSystem::StartHotel() {
    // Set before the checks, so a shop found without hotel data or save is not tried again at the
    // next load event.
    _started = true;
    auto* save = CurrentSave();
    _petShopSaveData = save ? save->GetData<SaveService::PetShopSaveData>() : nullptr;
    if (!_dataSet || _dataSet->Levels().empty() || !_petShopSaveData) {
        engine::Log::Warning(std::string(LogPrefix) + "The pet shop " + _petShopKey +
                             " has no hotel data or no save: it has no hotel");
        return;
    }
    // Remote tuning of the levels: the arrival interval and the price of each level.
    if (auto* shops = GameServices::GetService<PetShop::IPetShopDataProvider>()) {
        // The shop number forms part of the remote keys; without a positive one there is no key to
        // ask for, and the designer's values stand. Tuning runs before SetupManagers, so the
        // managers start with the tuned interval and price.
        const int number = shops->PetShopDataSet().ShopId(_petShopKey);
        auto* remote = GameServices::GetService<RemoteConfig::IRemoteConfigService>();
        if (remote && number > 0)
            _dataSet->ApplyRemoteData(number,
                                      [remote](const std::string& key) { return remote->GetValue(key); });
    }
    auto record = _petShopSaveData->GetData(_petShopKey);
    const int levels = static_cast<int>(_dataSet->Levels().size());
    // Level indices run from 0 to levels - 1: a saved level 4 in a hotel of three levels becomes
    // 2. The limit is applied here because GetLevel would fall back to the first level instead.
    // `record` is a copy, so it is read again after the save changes.
    if (record.HotelLevel >= levels) {
        _petShopSaveData->SetHotelLevel(_petShopKey, levels - 1);
        record = _petShopSaveData->GetData(_petShopKey);
    }
    _currentLevel = _dataSet->GetLevel(record.HotelLevel);
    // More stays than places (an older save, or a level lost): the last one goes, unpaid.
    if (auto* hotelSave = save->GetData<HotelSaveData>()) {
        std::vector<CheckInPtr> stays;
        hotelSave->GetAllCheckIns(_petShopKey, stays);
        if (_currentLevel && static_cast<int>(stays.size()) > _currentLevel->SlotsCount()) {
            engine::Log::Warning(std::string(LogPrefix) + "More stays than places in the hotel of " +
                                 _petShopKey + ": " + stays.back()->Pet.ToString() + " leaves");
            // The stay leaves the save before SetupManagers runs, so the managers never bind a
            // guest to it.
            hotelSave->Remove(stays.back());
        }
    }
    if (HasReachedThreshold()) SetupManagers();
    // Listening starts even below the threshold, because it is HandleLevelWon that enables the
    // hotel later.
    Listen(true);
}

bool HotelSystem::HasReachedThreshold() {
    if (!_petShopSaveData || !_dataSet) return false;
    // Reaching the number is enough: with a threshold of 5, the fifth completed level opens the
    // hotel. The save is read at each call, so fresh progress counts at once.
    return _petShopSaveData->GetData(_petShopKey).LevelsCompleted >= _dataSet->EnabledAfterLevels();
}

Hotel::HotelData* HotelSystem::LevelDataOf(const std::string& petShopKey) const {
    // Another shop's stays are read in that shop's own hotel, at its saved level.
    std::shared_ptr<HotelDataSet> other;
    // Loading another shop's asset may throw. The exception ends here and becomes a null result,
    // which the notifications treat as an unknown slot: they log it and schedule nothing for that
    // stay.
    try {
        other = ZizivodiVuruv::AssetBundleSimplified::BundleResources::LoadAsset<HotelDataSet>(
            petShopKey, HotelDataSet::AssetName);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string(LogPrefix) + "The hotel of " + petShopKey +
                             " cannot be read: " + e.what());
        return nullptr;
    }
    if (!other || other->Levels().empty() || !_petShopSaveData) return nullptr;
    // The level is limited for this lookup alone; the other shop's save stays untouched. The check
    // above ensures at least one level, so the upper limit is never negative.
    const int level = std::min(_petShopSaveData->GetData(petShopKey).HotelLevel,
                               static_cast<int>(other->Levels().size()) - 1);
    return other->GetLevel(level);
}

// Switches the hotel on once. It is reached from StartHotel and from HandleLevelWon, and the flag
// turns a repeated call into a no-op.
void HotelSystem::SetupManagers() {
    if (_isSystemOn) return;
    // A failed check leaves `_isSystemOn` false, so Update never touches a missing manager, and a
    // later win tries again.
    if (!_clientManager || !_hotelPetManager || !_checkInManager || !_currentLevel) {
        engine::Log::Error(std::string(LogPrefix) + "The hotel of " + _petShopKey + " lacks its managers");
        return;
    }
    engine::Log::Info("Enabling hotel system...");
    _isSystemOn = true;
    auto* save = CurrentSave();
    auto* hotelSave = save ? save->GetData<HotelSaveData>() : nullptr;
    auto* wallet = save ? save->GetData<Currencies::CurrencySaveData>() : nullptr;
    Gameplay::Pets::IPetAppearanceFactory* appearances = nullptr;
    if (auto* skins = GameServices::GetService<Gameplay::Pets::ISkinService>())
        appearances = skins->GetPetAppearanceFactory();
    // The pet manager comes first: the client manager is given it to work with, and the check-in
    // manager takes its list of pets, which must be ready by then.
    _hotelPetManager->Setup(_petShopKey, hotelSave, appearances);
    _clientManager->Setup(_petShopKey, hotelSave, _petShopSaveData, _hotelPetManager, _currentLevel);
    // Set before Setup, so the lookup is in place for any stay of another shop that is read from
    // then on. It captures `this`, so it must not be called after this system is gone.
    _checkInManager->_otherShopsLevelData = [this](const std::string& key) { return LevelDataOf(key); };
    _checkInManager->Setup(hotelSave, wallet, _hotelPetManager->Pets(), _clientManager, _petShopKey,
                           _currentLevel);
    // The saved flag tells a first opening from a later start: just a hotel not yet enabled in the
    // save gets its first client early.
    if (!_petShopSaveData->GetData(_petShopKey).IsHotelEnabled) {
        _petShopSaveData->SetHotelActive(_petShopKey);
        _clientManager->AnticipateFirstSpawn();
    }
}

void HotelSystem::Listen(bool on) {
    auto* bus = GameServices::GetService<IEventManager>();
    // Asking for the present state does nothing, so no handler is added twice. The two branches
    // must name the same events, or a handler would stay on the bus after OnDestroy.
    if (!bus || on == _listening) return;
    if (on) {
        bus->AddEventListener<GameplayEvents::LevelBeginEvent>(this, &HotelSystem::HandleLevelStarted);
        bus->AddEventListener<GameplayEvents::LevelWonEvent>(this, &HotelSystem::HandleLevelWon);
        bus->AddEventListener<GameplayEvents::GoalNotReachedEvent>(this, &HotelSystem::HandleGoalNotReached);
        bus->AddEventListener<GameplayEvents::LevelDefeatEvent>(this, &HotelSystem::HandleDefeat);
        bus->AddEventListener<HotelUpgradePurchasedEvent>(this, &HotelSystem::HandleHotelUpgrade);
    } else {
        bus->RemoveEventListener<GameplayEvents::LevelBeginEvent>(this, &HotelSystem::HandleLevelStarted);
        bus->RemoveEventListener<GameplayEvents::LevelWonEvent>(this, &HotelSystem::HandleLevelWon);
        bus->RemoveEventListener<GameplayEvents::GoalNotReachedEvent>(this,
                                                                      &HotelSystem::HandleGoalNotReached);
        bus->RemoveEventListener<GameplayEvents::LevelDefeatEvent>(this, &HotelSystem::HandleDefeat);
        bus->RemoveEventListener<HotelUpgradePurchasedEvent>(this, &HotelSystem::HandleHotelUpgrade);
    }
    _listening = on;
}

void HotelSystem::Update(float deltaTime) {
    if (!_isSystemOn) return;
    // The time is read once per frame, so the client and check-in managers judge the same frame by
    // the same moment.
    const auto now = engine::Clock::Current().UtcNow();
    _clientManager->Tick(deltaTime, now);
    _hotelPetManager->Tick(deltaTime);
    _checkInManager->Tick(now);
}

// Clears the visitors out of the way of a level. The system itself stays on, so Update goes on
// ticking the managers during play.
void HotelSystem::HandleLevelStarted(GameplayEvents::LevelBeginEvent*) {
    if (_clientManager) {
        _clientManager->SetSpawnPaused(true);
        _clientManager->SendAllClientsAway();
    }
    if (_hotelPetManager) _hotelPetManager->SendAllPetsIntoHiding();
}

// Counterpart of HandleLevelStarted, shared by the handlers for a won, missed or lost level. It
// lifts the pause and the hiding; clients already sent away are not called back here.
void HotelSystem::Resume() {
    if (_clientManager) _clientManager->SetSpawnPaused(false);
    if (_hotelPetManager) _hotelPetManager->StopHiding();
}

void HotelSystem::HandleLevelWon(GameplayEvents::LevelWonEvent*) {
    Resume();
    // The level just won already counts: the map's own listener has advanced the progress.
    if (!_isSystemOn && _started && HasReachedThreshold()) SetupManagers();
}

void HotelSystem::HandleGoalNotReached(GameplayEvents::GoalNotReachedEvent*) {
    Resume();
}

void HotelSystem::HandleDefeat(GameplayEvents::LevelDefeatEvent*) {
    Resume();
}

void HotelSystem::HandleHotelUpgrade(HotelUpgradePurchasedEvent* e) {
    if (!e || !_dataSet || !_petShopSaveData) return;
    // The new level is saved first, then made current. While the managers are not running, these
    // two steps are the whole switch, and SetupManagers later starts from the new level.
    _petShopSaveData->SetHotelLevel(_petShopKey, e->Level());
    _currentLevel = _dataSet->GetLevel(e->Level());
    if (HasReachedThreshold() && _isSystemOn) {
        // Both managers keep their own pointer to the level data, so both must be moved, or new
        // arrivals and running stays would be judged by different levels.
        _clientManager->SetHotelUpgrade(_currentLevel);
        _checkInManager->SetHotelUpgrade(_currentLevel);
    }
    // Sent last, so a panel that rebuilds at this event finds the new level in place.
    if (auto* bus = GameServices::GetService<IEventManager>()) bus->DispatchEvent<UpdateHotelUIEvent>();
}

void HotelSystem::SpawnAllClients() {
    if (_clientManager) _clientManager->SpawnAllClients();
}

void HotelSystem::OnDestroy() {
    // The managers are disposed only if they were set up, and clearing the flag keeps a late
    // Update away from them.
    if (_isSystemOn) {
        if (_hotelPetManager) _hotelPetManager->Dispose();
        if (_clientManager) _clientManager->Dispose();
        if (_checkInManager) _checkInManager->Dispose();
        _isSystemOn = false;
    }
    Listen(false);
    if (auto* bus = GameServices::GetService<IEventManager>())
        bus->RemoveEventListener<Events::PetShopLoadedEvent>(this, &HotelSystem::HandlePetShopLoaded);
    // Another hotel may have registered itself in the meantime, for instance when the next shop
    // loads before this one is destroyed; its registration must stay.
    if (_registered && GameServices::GetService<IHotelService>() == this)
        GameServices::DeregisterService<IHotelService>();
    _registered = false;
}

}  // namespace Voredude::Idle::Hotel
