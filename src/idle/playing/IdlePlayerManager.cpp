#include "idle/playing/IdlePlayerManager.h"

#include "core/CoreEvents.h"
#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "idle/events/IdleEvents.h"
#include "idle/playing/IdlePlayer.h"
#include "idle/playing/PlayerNameConstantProvider.h"
#include "idle/save/IdleSaveData.h"
#include "persistence/save/ISaveService.h"
#include "persistence/save/SaveData.h"
#include "ui/framework/localization/ILocalizationService.h"

namespace Voredude::Idle::Playing {

using ServiceLocator::GameServices;

IdlePlayerManager::IdlePlayerManager() = default;

IdlePlayerManager::~IdlePlayerManager() {
    Dispose();
    *_alive = false;
}

void IdlePlayerManager::Setup(Cameras::ICameraService* cameraService) {
    if (_player) _player->Setup(cameraService);
    _playerNameConstantProvider = std::make_unique<PlayerNameConstantProvider>();
    if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
        localization->AddConstantProvider(_playerNameConstantProvider.get());
    ApplyPlayerName();
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus || _listening) return;
    _listening = true;
    bus->AddEventListener<Events::PlayerNameSetEvent>(this, &IdlePlayerManager::HandlePlayerNameSet);
    bus->AddEventListener<Voredude::Events::PetShopEnteredEvent>(this, &IdlePlayerManager::HandleEntered);
    bus->AddEventListener<Voredude::Events::PetShopLeftEvent>(this, &IdlePlayerManager::HandleLeft);
}

void IdlePlayerManager::Dispose() {
    // Once: the player object goes with the scene after this.
    if (_player) _player->Dispose();
    _player = nullptr;
    if (_playerNameConstantProvider) {
        _playerNameConstantProvider->Clear();
        if (auto* localization = GameServices::GetService<Localization::ILocalizationService>())
            localization->RemoveConstantProvider(_playerNameConstantProvider.get());
        _playerNameConstantProvider.reset();
    }
    if (!_listening) return;
    _listening = false;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Events::PlayerNameSetEvent>(this, &IdlePlayerManager::HandlePlayerNameSet);
        bus->RemoveEventListener<Voredude::Events::PetShopEnteredEvent>(this,
                                                                        &IdlePlayerManager::HandleEntered);
        bus->RemoveEventListener<Voredude::Events::PetShopLeftEvent>(this, &IdlePlayerManager::HandleLeft);
    }
}

void IdlePlayerManager::Tick(float deltaTime) {
    if (_player) _player->Tick(deltaTime);
}

void IdlePlayerManager::SetEnabled(bool enabled) {
    if (_player) _player->SetEnabled(enabled);
}

void IdlePlayerManager::SetPanEnabled(bool enabled) {
    if (_player) _player->SetPanEnabled(enabled);
}

void IdlePlayerManager::SetPinchEnabled(bool enabled) {
    if (_player) _player->SetPinchEnabled(enabled);
}

void IdlePlayerManager::HandlePlayerNameSet(Events::PlayerNameSetEvent*) {
    ApplyPlayerName();
}

void IdlePlayerManager::HandleEntered(Voredude::Events::PetShopEnteredEvent*) {
    if (_player) _player->SetObjectSelectorEnabled(true);
}

void IdlePlayerManager::HandleLeft(Voredude::Events::PetShopLeftEvent*) {
    if (_player) _player->SetObjectSelectorEnabled(false);
}

void IdlePlayerManager::ApplyPlayerName() {
    auto* localization = GameServices::GetService<Localization::ILocalizationService>();
    if (!localization) return;
    auto alive = _alive;
    [](IdlePlayerManager* self, std::shared_ptr<bool> alive,
       Localization::ILocalizationService* localization) -> engine::Task<> {
        // Named first: g++ 12 destroys a temporary made inside co_await twice.
        std::string table = "Common";
        std::string id = "boss";
        std::string name = co_await localization->GetLocalizedStringAsync(std::move(table), std::move(id));
        if (!*alive || name.empty()) co_return;
        auto* service = GameServices::GetService<SaveService::ISaveService>();
        auto* save = service ? service->SaveData() : nullptr;
        if (auto* idle = save ? save->GetData<Save::IdleSaveData>() : nullptr) idle->SetPlayerName(name);
        if (self->_playerNameConstantProvider) {
            self->_playerNameConstantProvider->Clear();
            self->_playerNameConstantProvider->SetName(name);
        }
    }(this, alive, localization)
                                                                .Forget();
}

}  // namespace Voredude::Idle::Playing
