#pragma once
// Counts how many of the activity listeners on its object and its descendants (inactive ones
// included, found when it starts) sit on active objects, and switches something on or off
// from that count. The count follows every activation and deactivation afterwards.
#include <vector>

#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"

namespace Voredude::UI {

class ActiveChildrenSwitch : public engine::Behaviour {
public:
    int ActiveChildren() const { return _numActiveChildren; }

protected:
    void Start() override;
    void OnDestroy() override;
    // Applies the rule for the current count.
    virtual void Apply(int activeChildren) = 0;

    int _numActiveChildren = 0;

private:
    void Changed(bool active);
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace Voredude::UI
