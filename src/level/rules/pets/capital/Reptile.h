#pragma once
// A reptile: only a carrier wearing reptile gloves may pick it up.
#include "level/pets/Pet.h"

namespace Voredude::Gameplay::Pets::Capital {

class Reptile : public Pet {
public:
    // The plain pet rule first; then refused with "WithoutGloves" unless the carrier wears
    // reptile gloves.
    bool CanBePickedUp(IObjectCarrier* carrier, std::string& blockType) override;
};

}  // namespace Voredude::Gameplay::Pets::Capital
