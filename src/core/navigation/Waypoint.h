#pragma once
// A scene point that characters walk to, kept snapped onto the nearest surface: whenever its
// scene object has moved it asks the navigation service for the nearest surface within the
// default snap tolerance and moves onto it. Between moves its Update rests (the object wakes it).
#include "core/navigation/IGrounded.h"
#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Voredude {

class Waypoint : public engine::Behaviour, public Navigation::IGrounded {
public:
    // The snapped surface; snaps first when none is known yet.
    Navigation::Surface* GetSurface() override;
    // The snapped surface (snapping first when none is known) with the stored snapped position.
    Navigation::PositionInSurface GetPositionInSurface() override;

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    bool TrySnap();
    Navigation::Surface* _currentSurface = nullptr;
    engine::Vector3 _position{};
};

}  // namespace Voredude
