#pragma once
// The outside of a pet shop (front wall, roof, sign): shown while the camera looks from far
// out, hidden while the player zooms in, and locked hidden during a level. OnFaded is the main
// fader's finish: true once shown, false once hidden.
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::View {
class Fader;
}

namespace Voredude::Idle {

class CameraZoomBasedActivator;

class FacadeFader : public engine::Behaviour {
public:
    engine::Signal<bool>& OnFaded();

    void SetActive(bool active);
    void Lock();
    void Unlock();
    bool IsLocked() const { return _isLocked; }

    // Designer fields.
    View::Fader* _mainFader = nullptr;
    CameraZoomBasedActivator* _activator = nullptr;
    std::vector<View::Fader*> _faders;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleActivationChanged(bool active);

    engine::Signal<bool> _noFader;
    engine::ScopedConnection _activatorConnection;
    bool _isLocked = false;
};

}  // namespace Voredude::Idle
