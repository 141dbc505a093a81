#pragma once
// Anything a worker can be ordered to: a workstation, a pet, a container. A worker walks to the
// target's position on its surface and interacts with it on arrival.
#include "core/Entity.h"
#include "core/navigation/IGrounded.h"

namespace Voredude::Gameplay {

class IInteractable : public virtual Navigation::IGrounded {
public:
    virtual engine::GameObject& Transform() = 0;
    // Whether it accepts interactions now.
    virtual bool IsInteractable() = 0;
};

}  // namespace Voredude::Gameplay
