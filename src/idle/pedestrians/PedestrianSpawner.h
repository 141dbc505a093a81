#pragma once
// The passers-by of one shop's street: every pedestrian is made once, into a pool (templates ×
// pool size); a clock draws the next spawn 5 to 20 seconds after the last; a spawned one walks
// one path and goes back to the pool on arrival. They show only while the camera looks from far
// out. Clearing the street hides them all and, a moment later, pools them.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/TaskFwd.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Idle {
class CameraZoomBasedActivator;
}

namespace Voredude::Idle::Pedestrians {

class Pedestrian;

struct PedestrianPath {
    engine::Vector3 spawn{};
    engine::Vector3 destination{};
};

struct MinMax {
    float min = 5;
    float max = 20;
};

class PedestrianSpawner : public engine::Behaviour {
public:
    // Designer fields.
    std::vector<PedestrianPath> _paths;
    std::vector<Pedestrian*> _pedestrianTemplates;
    MinMax _spawnIntervalMinMax;
    int _poolSize = 5;
    float _timeTillDeSpawn = 2;
    CameraZoomBasedActivator* _cameraZoomBaseActivator = nullptr;
    // Makes one copy of a template under the given parent (the scene builder's).
    std::function<Pedestrian*(Pedestrian& pedestrianTemplate, engine::GameObject& parent)> _copy;

    // Fills the pool and spawns the first pedestrian at once.
    void Setup();
    void Tick(float deltaTime);
    engine::Task<> HideAndDestroyAllPedestrians();

    const std::vector<Pedestrian*>& Pool() const { return _pedestrianPool; }
    const std::vector<Pedestrian*>& Walking() const { return _pedestrians; }
    float TimeTillNextSpawn() const { return _timeTillNextSpawn; }
    bool IsSetUp() const { return _setUp; }

protected:
    void OnDestroy() override;

private:
    void Spawn();
    void HandleArrival(Pedestrian* pedestrian);
    void HandleActivationChanged(bool active);
    bool Visible() const;

    std::vector<Pedestrian*> _pedestrianPool;
    std::vector<Pedestrian*> _pedestrians;
    std::vector<engine::ScopedConnection> _arrivals;
    engine::ScopedConnection _activation;
    float _timeTillNextSpawn = 0;
    float _timeSinceLastSpawn = 0;
    bool _setUp = false;
};

}  // namespace Voredude::Idle::Pedestrians
