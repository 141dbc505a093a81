#pragma once
// Reports its object's activation and deactivation (true when it became active, false when
// it became inactive), for components that follow which of their children are on.
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::UI {

class ActivityListener : public engine::Behaviour {
public:
    engine::Signal<bool> OnActivityChanged;

protected:
    void OnEnable() override { OnActivityChanged.Emit(true); }
    void OnDisable() override { OnActivityChanged.Emit(false); }
};

}  // namespace Voredude::UI
