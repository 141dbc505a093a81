#pragma once
// Gloves that let a courier pick up reptiles. They come off when the courier picks up a pet
// of any other type.
#include "engine/core/Signal.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/equipment/Equipment.h"

namespace Voredude::Gameplay::Pets {
class PetType;
}

namespace Voredude::Gameplay {

class ReptileGloves : public Equipment {
public:
    void SetReptileType(const Pets::PetType* reptileType) { _reptileType = reptileType; }
    const Pets::PetType* ReptileType() const { return _reptileType; }

    void HandleEquipped() override;
    void HandleUnequipped() override;

private:
    void HandleCarriedObjectChanged(ICarriableObject* previous, ICarriableObject* current);

    const Pets::PetType* _reptileType = nullptr;
    IObjectCarrier* _carrier = nullptr;
    engine::ScopedConnection _carrierConnection;
};

}  // namespace Voredude::Gameplay
