#pragma once
// An aquarium a client carries with its pet inside: it goes with the pet through the shop,
// keeps the pet from losing patience and shows it shrunk.
#include <string>

#include "core/Entity.h"
#include "core/navigation/IGrounded.h"
#include "engine/core/Signal.h"
#include "level/carrying/ContainerSlot.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/ICarriablePetContainer.h"
#include "level/carrying/IPetContainer.h"

namespace Voredude::Gameplay::Pets::Capital {

// The slot inside the aquarium.
class AquariumSlot : public ContainerSlot, public IPetContainer {
public:
    AquariumSlot();
    PetChangeHandler& OnPetChanged() override { return _onPetChanged; }
    Pet* GetPet() override;
    bool HasPet() override { return GetPet() != nullptr; }

private:
    PetChangeHandler _onPetChanged;
    engine::ScopedConnection _objectChanged;
};

class PetAquarium : public Entity,
                    public ICarriablePetContainer,
                    public ICarriableObject,
                    public Navigation::IGrounded {
public:
    // Designer value: the pet's scale inside.
    void SetPetShrinkPercentage(float percentage) { _petShrinkPercentage = percentage; }

    void Setup(Pet* pet);
    void Dispose();

    // ICarriablePetContainer
    Pet* GetPet() override { return _pet; }
    // Stores only the pet the aquarium was made for.
    void StorePet(Pet* pet) override;
    AquariumSlot* LocalContainer() const { return _localContainer; }

    // ICarriableObject
    IHasObject* Container() override { return _externalContainer; }
    bool IsInContainer() override { return _externalContainer != nullptr; }
    engine::GameObject& transform() override { return GetGameObject(); }
    void SetContainer(IHasObject* container) override;
    // Only to the pet's owner, once checked out and with the pet inside; "Generic" otherwise.
    bool CanBeTransferred(IHasObject* destination, std::string& blockType) override;
    Pet* AsPet() override { return nullptr; }
    const PetType* CarriedPetType() override { return nullptr; }

    // IGrounded: the holder's, when it stands on a surface.
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

private:
    void HandlePetChanged(Pet* previous, Pet* current);

    float _petShrinkPercentage = 0.5f;
    Pet* _pet = nullptr;
    AquariumSlot* _localContainer = nullptr;
    IHasObject* _externalContainer = nullptr;
    engine::ScopedConnection _petChanged;
};

}  // namespace Voredude::Gameplay::Pets::Capital
