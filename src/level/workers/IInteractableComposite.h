#pragma once
// Something tapped on behalf of another interactable: a client being served stands for the
// station that serves it.
#include "level/workers/IInteractable.h"

namespace Voredude::Gameplay {

class IInteractableComposite {
public:
    virtual ~IInteractableComposite() = default;
    // The interactable a tap on this one means, or nullptr when it stands for nothing now.
    virtual IInteractable* OtherInteractable() = 0;
};

}  // namespace Voredude::Gameplay
