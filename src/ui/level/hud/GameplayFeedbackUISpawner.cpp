/*
 * Turns payment and heart events into floating items. Each handler works out a position, an icon,
 * an amount and the goal kind the icon counts for, and Spawn projects the position, starts the
 * rise and decides how it ends. Setup has to come first, because the parent, the goal icon and the
 * goal type are kept there. Items can outlive the spawner, so their callbacks hold a Ref to it and
 * check that before use.
 */
#include "ui/level/hud/GameplayFeedbackUISpawner.h"

#include <memory>

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "core/ModularMechanic.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "level/pets/Pet.h"
#include "level/rules/clients/Client.h"
#include "level/rules/events/ClientPetEvents.h"
#include "level/rules/objectives/Goals.h"
#include "ui/level/hud/GameplayFeedbackUI.h"

namespace Voredude::Gameplay::UI {

using ServiceLocator::GameServices;

void GameplayFeedbackUISpawner::Setup(engine::GameObject* parent, engine::GameObject* goalUIPosition,
                                      const Goals::Goal* goal) {
    _parent = parent;
    _goalUIPosition = goalUIPosition;
    // Spawn compares this name with the kind of each icon; without a goal no kind matches and the
    // icons shrink.
    _goalType = goal ? goal->TypeName() : std::string();
    auto* bus = GameServices::GetService<IEventManager>();
    // A repeated Setup takes the new parent and goal but keeps the listeners it has, so no event
    // is handled twice.
    if (!bus || _listening) return;
    bus->AddEventListener<Events::ServiceFinishedEvent>(this,
                                                        &GameplayFeedbackUISpawner::HandleServiceFinished);
    bus->AddEventListener<Events::ShoppingFinishedEvent>(this,
                                                         &GameplayFeedbackUISpawner::HandleShoppingFinished);
    bus->AddEventListener<Events::HeartEvent>(this, &GameplayFeedbackUISpawner::HandleHeart);
    _listening = true;
}

void GameplayFeedbackUISpawner::Dispose() {
    if (!_listening) return;
    // Cleared before the bus is looked up, so the call from OnDestroy after an explicit Dispose
    // does nothing.
    _listening = false;
    auto* bus = GameServices::GetService<IEventManager>();
    if (!bus) return;
    bus->RemoveEventListener<Events::ServiceFinishedEvent>(this,
                                                           &GameplayFeedbackUISpawner::HandleServiceFinished);
    bus->RemoveEventListener<Events::ShoppingFinishedEvent>(
        this, &GameplayFeedbackUISpawner::HandleShoppingFinished);
    bus->RemoveEventListener<Events::HeartEvent>(this, &GameplayFeedbackUISpawner::HandleHeart);
}

GameplayFeedbackUI* GameplayFeedbackUISpawner::SpawnGameplayFeedbackUI(engine::Vector3 position,
                                                                       engine::GameObject* parent) {
    // The template may return null; both callers up the chain check for it.
    if (_feedbackTemplate) return _feedbackTemplate(parent, position);
    return GameplayFeedbackUI::Spawn(parent, position);
}

GameplayFeedbackUI* GameplayFeedbackUISpawner::SpawnAndMoveVertically(engine::Vector3 position,
                                                                      engine::GameObject* parent) {
    auto* item = SpawnGameplayFeedbackUI(position, parent);
    if (item) item->PlayVerticalMovementAnimation(position);
    return item;
}

engine::Vector3 GameplayFeedbackUISpawner::GetScreenPosition(engine::Vector3 position, float horizontalOffset,
                                                             float verticalOffset) const {
    // The offsets are added in world units before the projection, so their size on screen depends
    // on the camera.
    const engine::Vector3 moved{position.x + horizontalOffset, position.y + verticalOffset, position.z};
    auto* camera = engine::Camera::Main();
    if (!camera) return moved;
    auto screen = camera->WorldToScreenPoint(moved);
    return {screen.x, screen.y, 0};
}

std::optional<engine::Vector3> GameplayFeedbackUISpawner::ClientPosition(
    const Clients::Client* client) const {
    // An empty position makes Spawn skip the item.
    if (!client) return std::nullopt;
    if (auto* positions = GameServices::GetService<IClientPositionProvider>())
        return positions->ClientPosition(client);
    // Without a published provider the client stands where its own object is.
    return client->GetGameObject().Position();
}

bool GameplayFeedbackUISpawner::SmilesOn() const {
    return _smileMechanic ? _smileMechanic->IsEnabled() : _smileSwitch.IsEnabled();
}

bool GameplayFeedbackUISpawner::HeartsOn() const {
    return _heartMechanic ? _heartMechanic->IsEnabled() : _heartSwitch.IsEnabled();
}

void GameplayFeedbackUISpawner::HandleServiceFinished(Events::ServiceFinishedEvent* e) {
    if (!e) return;
    // The event object is refilled for the next payment: everything is read now.
    const auto client = ClientPosition(e->Client());
    // The horizontal offsets keep the icons of one payment apart: by default coins rise at 0, the
    // smile at 1 and the client icon at 2 world units.
    if (e->DidSmile() && SmilesOn()) {
        Spawn(client, _horizontalFeedbackSpawnOffset, _clientFeedbackSpawnOffset, _smileSprite, 1,
              "EarnSmiles");
    }
    // One item carries the whole payment: a base cost of 10 with bonuses of 2, 1 and 0 rises as
    // "+13".
    Spawn(client, 0, _clientFeedbackSpawnOffset, _coinSprite,
          e->BaseCost() + e->HeartBonus() + e->SmileBonus() + e->BoosterBonus(), "EarnCoins");
    // Shown only when the goal counts clients, so this icon never takes the shrinking branch in
    // Spawn.
    if (_goalType == "ServeClients") {
        Spawn(client, 2 * _horizontalFeedbackSpawnOffset, _clientFeedbackSpawnOffset, _clientsSprite, 1,
              "ServeClients");
    }
}

void GameplayFeedbackUISpawner::HandleShoppingFinished(Events::ShoppingFinishedEvent* e) {
    if (!e) return;
    Spawn(ClientPosition(e->Client()), 0, _clientFeedbackSpawnOffset, _coinSprite,
          e->TotalPaid() + e->BoosterCoins(), "EarnCoins");
}

void GameplayFeedbackUISpawner::HandleHeart(Events::HeartEvent* e) {
    if (!e || !HeartsOn()) return;
    // Stays empty for a heart without a pet, and then nothing is shown.
    std::optional<engine::Vector3> pet;
    if (e->Pet()) pet = e->Pet()->GetGameObject().Position();
    Spawn(pet, 0, _petFeedbackSpawnOffset, _heartSprite, 1, "EarnHearts");
}

void GameplayFeedbackUISpawner::Spawn(std::optional<engine::Vector3> world, float horizontalOffset,
                                      float verticalOffset, const std::string& icon, int increment,
                                      const char* goalKind) {
    auto* parent = _parent.Get();
    // The parent is held by a Ref, so a HUD destroyed in the meantime gives null here and the
    // event is dropped.
    if (!world || !parent) return;
    auto* item = SpawnAndMoveVertically(GetScreenPosition(*world, horizontalOffset, verticalOffset), parent);
    if (!item) return;
    item->Setup(icon, increment);
    // How the rise ends is decided now, by what the goal counts.
    if (_goalType == goalKind) {
        // The callback has to disconnect itself, but the connection exists only after Connect
        // returns; the shared pointer lets the lambda see the value assigned later.
        auto rise = std::make_shared<engine::Connection>();
        engine::Ref<GameplayFeedbackUISpawner> self(this);
        *rise = item->OnCompleted.Connect([self, rise](GameplayFeedbackUI* risen) {
            // Must come before the flight: its end raises OnCompleted again, and this listener
            // would start another flight.
            rise->Disconnect();
            if (auto* spawner = self.Get()) spawner->MoveFeedbackToObjective(risen);
        });
    } else {
        auto shrink = std::make_shared<engine::Connection>();
        *shrink = item->OnCompleted.Connect([shrink](GameplayFeedbackUI* risen) {
            // Without this the end of the shrink would call ScaleAndDestroy a second time.
            shrink->Disconnect();
            risen->ScaleAndDestroy();
        });
    }
}

void GameplayFeedbackUISpawner::MoveFeedbackToObjective(GameplayFeedbackUI* item) {
    auto* goal = _goalUIPosition.Get();
    // With the goal icon gone there is nowhere to fly, so the item shrinks and
    // OnGoalFeedbackReachedUI is not raised for it.
    if (!goal) {
        item->ScaleAndDestroy();
        return;
    }
    engine::Ref<GameplayFeedbackUISpawner> self(this);
    // Needs no disconnect, since the end of the flight is the last completion the item raises.
    item->OnCompleted.Connect([self](GameplayFeedbackUI* arrived) {
        // Raised just before the item goes; after the level's stop nobody listens.
        if (auto* spawner = self.Get()) spawner->OnGoalFeedbackReachedUI.Emit(arrived);
    });
    // The target is read once, so a goal icon that moves during the flight is not followed.
    item->MoveToTargetAndDestroy(goal->Position());
    // Runs alongside the flight; with the default 0.6 seconds for both, the item has faded out as
    // it arrives.
    item->PlayFade();
}

}  // namespace Voredude::Gameplay::UI
