#pragma once
// A cage or aquarium a pet arrives in and can be put back into.
namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Gameplay {

class ICarriablePetContainer {
public:
    virtual ~ICarriablePetContainer() = default;
    virtual Pets::Pet* GetPet() = 0;
    virtual void StorePet(Pets::Pet* pet) = 0;
};

}  // namespace Voredude::Gameplay
