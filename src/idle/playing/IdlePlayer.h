#pragma once
// The player on the map: moves the camera by the inputs' pan and zoom, and turns a tap into an
// interaction with the first interactable map object under it; a tap on the interface or on
// nothing is offered to the tooltips.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::Cameras {
class ICameraService;
}
namespace Voredude::Gameplay {
class Selector;
}

namespace Voredude::Idle {
class IIdleInteractable;
}

namespace Voredude::Idle::Playing {

class IdlePlayerInputs;

class IdlePlayer : public engine::Behaviour {
public:
    void Setup(Cameras::ICameraService* cameraService);
    void Dispose();
    void Tick(float deltaTime);
    void SetEnabled(bool enabled);
    void SetPanEnabled(bool enabled);
    void SetPinchEnabled(bool enabled);
    void SetObjectSelectorEnabled(bool enabled);

    bool IsEnabled() const { return _isEnabled; }
    bool IsObjectSelectorEnabled() const { return _isObjectSelectorEnabled; }
    IdlePlayerInputs* Inputs() const { return _inputs; }

    // Designer field: the picker of map objects (none: every tap goes to the tooltips).
    Gameplay::Selector* _selector = nullptr;

protected:
    void OnDestroy() override { Dispose(); }

private:
    void HandleInteracted(engine::Vector2 position);
    Cameras::ICameraService* Camera() const;

    std::vector<IIdleInteractable*> _interactableList;
    Cameras::ICameraService* _cameraService = nullptr;
    IdlePlayerInputs* _inputs = nullptr;
    engine::ScopedConnection _interacted;
    bool _isEnabled = false;
    bool _isObjectSelectorEnabled = false;
};

}  // namespace Voredude::Idle::Playing
