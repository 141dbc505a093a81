#pragma once
// Reports characters (scene objects that carry an ICanMove) entering or leaving a trigger
// area around a waypoint. The 2D trigger layer calls OnTriggerEnter2D/OnTriggerExit2D with
// the collider's scene object; other objects are ignored.
#include "core/navigation/ICanMove.h"
#include "core/navigation/Waypoint.h"
#include "engine/core/Signal.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Voredude {

class WaypointTrigger : public engine::Behaviour, public engine::ITriggerListener2D {
public:
    struct Data {
        engine::GameObject* Entity = nullptr;
        ICanMove* Movement = nullptr;
        Voredude::Waypoint* Waypoint = nullptr;
        // The same three objects: a Data made on exit finds the one stored on entry.
        bool Equals(const Data& other) const {
            return Entity == other.Entity && Movement == other.Movement && Waypoint == other.Waypoint;
        }
        bool operator==(const Data& other) const { return Equals(other); }
    };

    WaypointTrigger() = default;
    explicit WaypointTrigger(Waypoint* waypoint) : _waypoint(waypoint) {}

    Waypoint* GetWaypoint() const { return _waypoint; }
    void SetWaypoint(Waypoint* waypoint) { _waypoint = waypoint; }

    engine::Signal<const Data&> OnEntered;
    engine::Signal<const Data&> OnExited;

    void OnTriggerEnter2D(engine::GameObject& other) { Raise(other, OnEntered); }
    void OnTriggerExit2D(engine::GameObject& other) { Raise(other, OnExited); }
    // The 2D trigger layer calls these for a trigger collider on this object.
    void OnTriggerEnter2D(engine::Collider2D& other) override { OnTriggerEnter2D(other.GetGameObject()); }
    void OnTriggerExit2D(engine::Collider2D& other) override { OnTriggerExit2D(other.GetGameObject()); }

private:
    void Raise(engine::GameObject& other, engine::Signal<const Data&>& event) {
        auto* movement = other.GetComponent<ICanMove>();
        if (!movement) return;
        Data data{&other, movement, _waypoint};
        event.Emit(data);
    }

    Waypoint* _waypoint = nullptr;
};

}  // namespace Voredude
