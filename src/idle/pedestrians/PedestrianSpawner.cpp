/*
 * Sends pedestrians from a fixed pool along random paths and takes them back. After Setup no more
 * are made: each copy is either in the pool or in the walking list, and Spawn, HandleArrival and
 * the clearing task move it between the two. Tick runs the spawn clock and does nothing before
 * Setup.
 */
#include "idle/pedestrians/PedestrianSpawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/utilities/CollectionExtensions.h"
#include "engine/core/Random.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "idle/pedestrians/Pedestrian.h"
#include "idle/petshop/CameraZoomBasedActivator.h"

namespace Voredude::Idle::Pedestrians {

bool PedestrianSpawner::Visible() const {
    // Without an activator the pedestrians are shown at any zoom.
    return !_cameraZoomBaseActivator || _cameraZoomBaseActivator->IsActive();
}

void PedestrianSpawner::Setup() {
    // Setting up the same spawner again would fill the pool and connect the signals a second time.
    if (_setUp) return;
    _setUp = true;
    if (_cameraZoomBaseActivator)
        _activation = _cameraZoomBaseActivator->OnActivationChanged.Connect(
            [this](bool active) { HandleActivationChanged(active); });
    for (auto* pedestrianTemplate : _pedestrianTemplates) {
        if (!pedestrianTemplate || !_copy) continue;
        pedestrianTemplate->GetGameObject().SetActive(false);
        // The pool size counts per template, so 3 templates with a size of 5 give up to 15 copies,
        // which is also the most that can walk at once.
        for (int i = 0; i < _poolSize; ++i) {
            auto* copy = _copy(*pedestrianTemplate, GetGameObject());
            if (!copy) continue;
            copy->Setup();
            copy->GetGameObject().SetActive(false);
            _arrivals.emplace_back(
                copy->OnReachedDestination.Connect([this](Pedestrian* p) { HandleArrival(p); }));
            _pedestrianPool.push_back(copy);
        }
    }
    Spawn();
}

void PedestrianSpawner::Tick(float deltaTime) {
    if (!_setUp) return;
    // Spawn sets this clock back to zero, so a very long frame brings one pedestrian and not
    // several.
    _timeSinceLastSpawn += deltaTime;
    if (_timeSinceLastSpawn >= _timeTillNextSpawn) Spawn();
}

void PedestrianSpawner::Spawn() {
    _timeSinceLastSpawn = 0;
    auto& random = engine::Random::Default();
    // With everyone out walking or no path, nobody is sent, but a new interval is still drawn
    // below, so the next try comes after a full wait.
    if (!_pedestrianPool.empty() && !_paths.empty()) {
        const PedestrianPath path = Utilities::CollectionExtensions::GetRandom(_paths, random);
        const auto index = static_cast<size_t>(random.Range(0, static_cast<int>(_pedestrianPool.size())));
        auto* pedestrian = _pedestrianPool[index];
        _pedestrianPool.erase(_pedestrianPool.begin() + static_cast<std::ptrdiff_t>(index));
        pedestrian->Spawn();
        pedestrian->GetGameObject().SetPosition(path.spawn);
        _pedestrians.push_back(pedestrian);
        pedestrian->Move(path.destination);
        // The pedestrian's own Spawn leaves the transparency alone, so a copy hidden on its last
        // walk would stay invisible without this.
        if (Visible())
            pedestrian->Show();
        else
            pedestrian->Hide();
    }
    _timeTillNextSpawn = random.Range(_spawnIntervalMinMax.min, _spawnIntervalMinMax.max);
}

void PedestrianSpawner::HandleArrival(Pedestrian* pedestrian) {
    auto it = std::find(_pedestrians.begin(), _pedestrians.end(), pedestrian);
    // One that is no longer in the walking list is ignored, so it cannot enter the pool twice.
    if (it == _pedestrians.end()) return;
    _pedestrians.erase(it);
    pedestrian->DeSpawn();
    _pedestrianPool.push_back(pedestrian);
}

void PedestrianSpawner::HandleActivationChanged(bool active) {
    for (auto* pedestrian : _pedestrians) {
        if (active)
            pedestrian->Show();
        else
            pedestrian->Hide();
    }
}

engine::Task<> PedestrianSpawner::HideAndDestroyAllPedestrians() {
    for (auto* pedestrian : _pedestrians) pedestrian->Hide();
    // Whole seconds only (2.5 s waits 2 s); an endless value waits nothing.
    const float seconds = _timeTillDeSpawn;
    // The default of 2 waits 2000 ms, while 0.9 rounds down to no wait. The limit of 86400 keeps
    // the product within an int.
    const int milliseconds = std::isfinite(seconds) && seconds > 0 && seconds < 86400
                                 ? static_cast<int>(std::floor(seconds)) * 1000
                                 : 0;
    if (milliseconds > 0) co_await engine::Delay(milliseconds);
    // The list is read afresh after the wait, since pedestrians may have arrived meanwhile and
    // pooled themselves. Going from the back, an erase does not shift the entries still to come.
    for (size_t i = _pedestrians.size(); i-- > 0;) {
        auto* pedestrian = _pedestrians[i];
        pedestrian->DeSpawn();
        _pedestrianPool.push_back(pedestrian);
        _pedestrians.erase(_pedestrians.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The connected handlers capture this spawner, so they are cut before it goes away.
void PedestrianSpawner::OnDestroy() {
    _activation = {};
    _arrivals.clear();
}

}  // namespace Voredude::Idle::Pedestrians
