/*
 * Links the loaded shop's street to the frame loop and to the game's events. A shop-loaded event
 * leads to the search for a spawner, which is kept and set up; from then on Update passes the
 * frame time to it through Tick. A level-begin event goes to SetEnabled, which starts the clearing
 * of the street. Without a spawner these calls do nothing.
 */
#include "idle/pedestrians/PedestrianManager.h"

#include "core/GameServices.h"
#include "core/IEventManager.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "idle/IdleSystem.h"
#include "idle/events/IdleEvents.h"
#include "idle/pedestrians/PedestrianSpawner.h"
#include "level/rules/events/LevelEvents.h"

namespace Voredude::Idle::Pedestrians {

using ServiceLocator::GameServices;

PedestrianSpawner* PedestrianManager::Spawner() const {
    return _spawner.Get();
}

void PedestrianManager::Start() {
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->AddEventListener<Events::PetShopLoadedEvent>(this, &PedestrianManager::HandleLoaded);
        bus->AddEventListener<Gameplay::Events::LevelBeginEvent>(this, &PedestrianManager::HandleLevelBegin);
        _listening = true;
    }
}

void PedestrianManager::OnDestroy() {
    // The flag is set only when Start found the bus, so listeners that were never added are not
    // removed.
    if (!_listening) return;
    if (auto* bus = GameServices::GetService<IEventManager>()) {
        bus->RemoveEventListener<Events::PetShopLoadedEvent>(this, &PedestrianManager::HandleLoaded);
        bus->RemoveEventListener<Gameplay::Events::LevelBeginEvent>(this,
                                                                    &PedestrianManager::HandleLevelBegin);
    }
    _listening = false;
}

void PedestrianManager::HandleLoaded(Events::PetShopLoadedEvent* e) {
    if (e && e->Scene) HandlePetShopLoaded(*e->Scene);
}

void PedestrianManager::HandlePetShopLoaded(engine::Scene& scene) {
    for (auto* root : scene.GetRootGameObjects()) {
        // The first root object with a spawner in its tree wins. If none has one, the spawner kept
        // from before stays in place.
        if (auto* spawner = root->GetComponentInChildren<PedestrianSpawner>(true)) {
            _spawner = spawner;
            spawner->Setup();
            return;
        }
    }
}

void PedestrianManager::Update(float deltaTime) {
    // The map's own tick: only while no level is played (and the map has set itself up).
    auto* idle = IdleSystem::Current();
    // The spawn clock stands still during a level, so the time played does not bring a spawn
    // closer.
    if (idle && !idle->IsLevelInProgress()) Tick(deltaTime);
}

void PedestrianManager::Tick(float deltaTime) {
    if (auto* spawner = _spawner.Get()) spawner->Tick(deltaTime);
}

void PedestrianManager::SetEnabled(bool enabled) {
    auto* spawner = _spawner.Get();
    if (enabled || !spawner) return;
    // The task is started on the spawner and not awaited, so SetEnabled returns while the hidden
    // pedestrians still wait to be pooled.
    spawner->StartTask([spawner]() -> engine::Task<> { co_await spawner->HideAndDestroyAllPedestrians(); })
        .Forget();
}

}  // namespace Voredude::Idle::Pedestrians
