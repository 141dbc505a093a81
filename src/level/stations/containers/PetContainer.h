#pragma once
// Scene component that holds one pet at a station. Its object carries the waypoint where the
// pet lies; the designers set where a stored pet is attached and whether it is turned around.
#include <string>

#include "core/navigation/IGrounded.h"
#include "engine/core/Signal.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/IObjectContainer.h"
#include "level/carrying/IPetContainer.h"

namespace Voredude::Gameplay::Stations {

class PetContainer : public engine::Behaviour,
                     public IPetContainer,
                     public IObjectContainer,
                     public Navigation::IGrounded {
public:
    // Designer fields.
    void SetAttachPosition(engine::GameObject* attachPosition) { _attachPosition = attachPosition; }
    void SetFlipPet(bool flipPet) { _flipPet = flipPet; }

    // IPetContainer
    PetChangeHandler& OnPetChanged() override { return _onPetChanged; }
    Pets::Pet* GetPet() override { return _pet; }
    bool HasPet() override { return _pet != nullptr; }

    // IHasObject, IObjectContainer
    ICarriableObject* Object() override;
    engine::GameObject* AttachPosition() override;
    // Only pets: anything else raises InvalidObjectStoredException and changes nothing.
    void Store(ICarriableObject* object) override;
    ICarriableObject* Remove(ICarriableObject* object) override;
    ICarriableObject* Get(IHasObject* destination, std::string& blockType) override;
    bool CanStore(ICarriableObject* object, std::string& blockType) override;

    // IGrounded: the waypoint's.
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

protected:
    virtual void HandlePetStored(Pets::Pet* pet) { (void)pet; }
    void SetPet(Pets::Pet* pet);
    Navigation::IGrounded* Waypoint();

private:
    PetChangeHandler _onPetChanged;
    engine::GameObject* _attachPosition = nullptr;
    bool _flipPet = false;
    Navigation::IGrounded* _waypoint = nullptr;
    Pets::Pet* _pet = nullptr;
    // The pet's own holder changes: a pet taken elsewhere by any path is no longer held here.
    engine::ScopedConnection _petMoved;
};

}  // namespace Voredude::Gameplay::Stations
