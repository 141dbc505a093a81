/*
 * Ties one Player to the level's event bus for the time between Begin and Stop. Begin builds the
 * player, hands it its scene components and only then subscribes the three handlers, so events
 * find a player that is set up. The handlers turn finished services, finished shopping and hearts
 * into calls on that player, and GetStats reads the totals back. Stop undoes all of this and also
 * runs from Begin and the destructor.
 */
#include "level/rules/player/PlayerManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "level/controller/Selector.h"
#include "level/controller/SoundEffects.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/player/PlayerController.h"

namespace Voredude::Gameplay::Playing {

using namespace Events;

PlayerManager::~PlayerManager() {
    // The event bus was given this pointer, so the listeners must go before the manager does.
    Stop();
}

void PlayerManager::Begin(const std::vector<Workers::Worker*>& workers, ICourierReleaseView* releaseView,
                          ICourierCancelView* cancelView) {
    // Beginning over a running level without this would leave its "Player" object in the scene and
    // subscribe the handlers twice.
    if (_player) Stop();
    // Until switches are given, the constructor's or setters' values stand.
    if (_hasSwitches) {
        _smilesEnabled = _smileSwitch.IsEnabled();
        _heartsEnabled = _heartSwitch.IsEnabled();
    }
    _player = std::make_unique<Player>();
    PlayerSoundEffects* soundEffects = nullptr;
    PlayerController* controller = nullptr;
    if (engine::Engine::Current() != nullptr) {
        auto* parent = engine::IsNullOrDestroyed(_playerParent) ? nullptr : _playerParent;
        auto* object = engine::GameObject::Create("Player", parent);
        object->AddComponent<Selector>()->SetSelectionLayerMask(_selectionLayerMask);
        soundEffects = object->AddComponent<PlayerSoundEffects>();
        controller = object->AddComponent<PlayerController>();
        controller->Setup(workers, releaseView, cancelView, _inputService);
        _playerObject = object;
    }
    // Without an engine both pointers are still null here.
    _player->Setup(soundEffects, controller);
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->AddEventListener<ServiceFinishedEvent>(this, &PlayerManager::HandleServiceFinished);
        events->AddEventListener<ShoppingFinishedEvent>(this, &PlayerManager::HandleShoppingFinished);
        events->AddEventListener<HeartEvent>(this, &PlayerManager::HandleHeart);
    }
}

PlayerController* PlayerManager::Controller() const {
    return _player ? _player->Controller() : nullptr;
}

void PlayerManager::Stop() {
    // The player was set up with raw pointers to components on the scene object, so it is disposed
    // before that object is destroyed.
    if (_player) _player->Dispose();
    _player.reset();
    if (auto* object = _playerObject.Get()) engine::GameObject::Destroy(object);
    _playerObject = {};
    if (auto* events = ServiceLocator::GameServices::GetService<IEventManager>()) {
        events->RemoveEventListener<ServiceFinishedEvent>(this, &PlayerManager::HandleServiceFinished);
        events->RemoveEventListener<ShoppingFinishedEvent>(this, &PlayerManager::HandleShoppingFinished);
        events->RemoveEventListener<HeartEvent>(this, &PlayerManager::HandleHeart);
    }
}

PlayerGameplayStats PlayerManager::GetStats(int servedClients) const {
    // With no player only the served count is filled in: GetStats(5) returns 5 in the third field
    // and zeros elsewhere.
    if (!_player) return PlayerGameplayStats{0, 0, servedClients, 0, 0, 0, 0, 0};
    return _player->GetStats(servedClients);
}

void PlayerManager::HandleServiceFinished(ServiceFinishedEvent* serviceEvent) {
    if (!_player || !serviceEvent) return;
    if (serviceEvent->DidSmile() && _smilesEnabled) _player->AddSmile();
    _player->AddCoins(serviceEvent->BaseCost(), serviceEvent->HeartBonus(), serviceEvent->SmileBonus(),
                      serviceEvent->BoosterBonus());
}

void PlayerManager::HandleShoppingFinished(ShoppingFinishedEvent* shoppingEvent) {
    if (!_player || !shoppingEvent) return;
    // Shopping carries no heart or smile bonus; the zeros keep the booster coins in the fourth
    // place, as for services.
    _player->AddCoins(shoppingEvent->TotalPaid(), 0, 0, shoppingEvent->BoosterCoins());
}

void PlayerManager::HandleHeart(HeartEvent*) {
    if (_player && _heartsEnabled) _player->AddHeart();
}

}  // namespace Voredude::Gameplay::Playing
