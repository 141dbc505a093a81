#pragma once
// A container that holds one pet (the containers of service stations).
#include "engine/core/Signal.h"
#include "level/carrying/IHasObject.h"

namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Gameplay {

class IPetContainer : public virtual IHasObject {
public:
    // (previous pet, current pet)
    using PetChangeHandler = engine::Signal<Pets::Pet*, Pets::Pet*>;

    virtual PetChangeHandler& OnPetChanged() = 0;
    virtual Pets::Pet* GetPet() = 0;
    virtual bool HasPet() = 0;
};

}  // namespace Voredude::Gameplay
