#pragma once
// A passer-by on the street in front of the shop: decoration nobody interacts with. Pooled by
// its spawner: spawned (active), sent to a point, shown or hidden with the camera's zoom, and
// back in the pool when it arrives or the street is cleared.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace Voredude::Idle::Pedestrians {

class Pedestrian : public engine::Behaviour {
public:
    engine::Signal<Pedestrian*> OnReachedDestination;
    engine::Signal<> OnHidden, OnShown, OnSpawned;

    // Designer fields: walking speed in world units per second, the looks (emoji names, one
    // drawn at each spawn; a look may be two pictures joined by "+", "woman+dog").
    float _speed = 1.4f;
    std::vector<std::string> _appearances;
    float _size = 0.9f;

    void Setup();
    void Spawn();
    void DeSpawn();
    void Show();
    void Hide();
    void Move(engine::Vector3 target);

    bool HasPath() const { return _moving; }
    bool IsShown() const { return _shown; }
    // Facing right (walking right) or left (any other direction, straight up or down included).
    bool FacesRight() const { return _facesRight; }

protected:
    void Update(float deltaTime) override;

private:
    void ApplyLook();

    std::vector<engine::SpriteRenderer*> _renderers;
    engine::Vector3 _target{};
    bool _moving = false;
    bool _shown = true;
    bool _facesRight = false;
};

}  // namespace Voredude::Idle::Pedestrians
