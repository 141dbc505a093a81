#pragma once
// The level's pets: creates every pet a client brings in from its breed's template, ticks
// them every frame, destroys them when their client is done, and at the end of the level sends
// every pet to its check-out point.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/controller/LevelManagers.h"
#include "level/pets/PetSpawnSpec.h"
#include "level/pets/StandIns.h"
#include "level/rules/pets/IPetFactory.h"
#include "level/rules/pets/services/IServiceFactory.h"
#include "level/workstations/StationInterfaces.h"

namespace Voredude::Gameplay::Pets {

class IPetAppearanceFactory;
class Pet;
class PetBreed;

class PetManager : public engine::Behaviour, public IPetFactory, public IPetProvider, public IPetManager {
public:
    using IPetPickUp = Workstations::IPetPickUp;

    // Scene data: the candidate check-out points.
    void SetPickUpPoints(std::vector<IPetPickUp*> pickUpPoints) { _pickUpPoints = std::move(pickUpPoints); }

    // IPetManager
    void Setup(IServiceFactory* serviceFactory, IPetAppearanceFactory* appearanceFactory) override;
    void Tick(float deltaTime) override;
    void SetPatienceEnabled(bool enabled) override { _isPatienceEnabled = enabled; }
    void TeleportAllPetsToCheckOut() override;
    void Dispose() override {}
    IPetFactory* PetFactory() override { return this; }
    IPetProvider* PetProvider() override { return this; }
    void Begin(bool isPatienceEnabled) { _isPatienceEnabled = isPatienceEnabled; }
    bool IsPatienceEnabled() const { return _isPatienceEnabled; }

    // IPetFactory
    engine::Signal<Pet*>& OnPetCreated() override { return _onPetCreated; }
    engine::Signal<Pet*>& OnPetDestroyed() override { return _onPetDestroyed; }
    PetSpawnSpec CreatePet(engine::Vector3 position, PetBreed* breed,
                           const Services::ServiceCollection& services) override;
    void DestroyPet(PetSpawnSpec spec) override;

    // IPetProvider
    bool HasPetEscaping() override;

    // Appends every live pet, in creation order.
    void GetPets(std::vector<Pet*>& result) const;
    const std::vector<PetSpawnSpec>& PetSpecs() const { return _petSpecs; }

protected:
    virtual void TeleportPetToCheckOut(const PetSpawnSpec& spec, IPetPickUp* pickUp);
    virtual PetSpawnSpec CreatePetInternal(engine::Vector3 position, PetBreed* breed,
                                           const Services::ServiceCollection& services);
    virtual bool ShouldTeleportPetToCheckOut(Pet* pet);

private:
    engine::Signal<Pet*> _onPetCreated;
    engine::Signal<Pet*> _onPetDestroyed;
    std::vector<IPetPickUp*> _pickUpPoints;
    IServiceFactory* _serviceFactory = nullptr;
    IPetAppearanceFactory* _appearanceFactory = nullptr;
    std::vector<PetSpawnSpec> _petSpecs;
    bool _isPatienceEnabled = true;
};

// The first breed of the collection with that name, or nullptr.
struct PetExtensions {
    static PetBreed* GetBreed(const std::vector<PetBreed*>& breeds, const std::string& breedKey);
};

}  // namespace Voredude::Gameplay::Pets
