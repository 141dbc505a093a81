#pragma once

namespace Voredude::Gameplay::Pets {

// What other pets' position solving needs of a pet.
class IPet {
public:
    virtual ~IPet() = default;
    // The pet is walking along a path.
    virtual bool IsMoving() const = 0;
};

}  // namespace Voredude::Gameplay::Pets
