#pragma once
// Something that can be carried and stored: pets, pet cages, food items.
#include <string>

#include "level/carrying/IHasObject.h"

namespace Voredude::Gameplay::Pets {
class Pet;
class PetType;
}  // namespace Voredude::Gameplay::Pets

namespace Voredude::Gameplay {

class ICarriableObject {
public:
    virtual ~ICarriableObject() = default;
    // The holder that stores it, or null. Between a container's Get and the next Store it
    // still names the holder it came from.
    virtual IHasObject* Container() = 0;
    virtual bool IsInContainer() = 0;
    virtual engine::GameObject& transform() = 0;
    // Called by a holder that stores the object (with itself) and by a carrier that lets it
    // go (with null).
    virtual void SetContainer(IHasObject* container) = 0;
    // Whether it may go to the destination; on refusal blockType names why ("Generic", ...).
    virtual bool CanBeTransferred(IHasObject* destination, std::string& blockType) = 0;

    // The pet behind this object, or null for anything that is not a pet. Holders raise their
    // pet events through it without having to know the pet's class.
    virtual Pets::Pet* AsPet() = 0;
    // The pet's type (its breed's type) for a pet, null for anything else.
    virtual const Pets::PetType* CarriedPetType() = 0;
};

}  // namespace Voredude::Gameplay
