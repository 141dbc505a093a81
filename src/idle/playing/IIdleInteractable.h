#pragma once
// A map object the player can tap (hotel clients and hotel pets).
#include "level/workers/IInteractable.h"

namespace Voredude::Idle {

class IIdleInteractable : public virtual Gameplay::IInteractable {
public:
    virtual void Interact() = 0;
};

}  // namespace Voredude::Idle
