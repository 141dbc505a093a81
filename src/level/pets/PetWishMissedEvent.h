#pragma once
// A pet's wish was not fulfilled in time. One instance is shared by all pets and refilled
// before each dispatch: listeners copy the pet out before anything else runs.
#include "core/KVEvent.h"

namespace Voredude::Gameplay::Pets {
class Pet;
}

namespace Voredude::Gameplay::Events {

class PetWishMissedEvent : public PetShopEvent {
public:
    Pets::Pet* Pet() const { return _pet; }
    void SetPet(Pets::Pet* pet) { _pet = pet; }
    void Setup(Pets::Pet* pet) { _pet = pet; }

private:
    Pets::Pet* _pet = nullptr;
};

}  // namespace Voredude::Gameplay::Events
