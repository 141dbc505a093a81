#pragma once
// How the hotel's clients get the pets they bring and are rid of the ones they take away.
namespace Voredude::Idle::Hotel::Pets {

class HotelPet;

class IHotelPetFactory {
public:
    virtual ~IHotelPetFactory() = default;
    // A new guest of a random breed, far above the scene (its client picks it up at once);
    // none when the hotel has no pet template.
    virtual HotelPet* CreateRandomPet() = 0;
    virtual void DestroyPet(HotelPet* pet) = 0;
};

}  // namespace Voredude::Idle::Hotel::Pets
