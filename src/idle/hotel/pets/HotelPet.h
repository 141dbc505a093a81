#pragma once
// A hotel guest on the map: carried in by its client, roaming the hotel while its stay runs,
// hiding while a level is played, hurrying to its owner at check-out. A tap on a roaming guest
// requests its check-out and, when it wants one, gives it a treat (in that order).
#include <memory>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStates.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffectsComponent.h"
#include "engine/core/Signal.h"
#include "idle/hotel/pets/HotelPetStates.h"
#include "idle/hotel/save/CheckInData.h"
#include "idle/playing/IIdleInteractable.h"
#include "level/carrying/ICarriableObject.h"

namespace Voredude {
class ICanMove;
}
namespace Voredude::Gameplay::Pets {
class PetBreed;
}

namespace Voredude::Idle::Hotel::Pets {

class HotelPet : public Entity,
                 public IIdleInteractable,
                 public Gameplay::ICarriableObject,
                 public IHasStatusEffects,
                 public IHasStates<HotelPetState> {
public:
    // (previous holder, new holder)
    engine::Signal<Gameplay::IHasObject*, Gameplay::IHasObject*> OnContainerChanged;
    engine::Signal<> OnInteracted;

    HotelPet();
    ~HotelPet() override;

    // Designer field of the template: the breed the guest is of.
    Gameplay::Pets::PetBreed* _breed = nullptr;

    void Setup(const PetIdentity& identity, std::vector<Navigation::IGrounded*> waypoints,
               std::vector<Navigation::IGrounded*> hidingSpots);
    void Tick(float deltaTime);
    void SetRoaming();
    void Hide();
    // Hurries to the point (its owner's check-out point).
    void Call(const Navigation::PositionInSurface& position);
    void RequestCheckout();
    // Nothing when already standing at the target or heading for it.
    void SetDestination(const Navigation::PositionInSurface& target);
    void Dispose() {}

    const PetIdentity& Identity() const { return _identity; }
    Gameplay::Pets::PetBreed* Breed() const { return _breed; }
    ICanMove* Movement() const { return _movement; }
    bool CanBeCheckedOut() const;
    bool IsCheckingOut() const;
    bool IsDesiringTreat() const;
    bool IsHiding() const;
    bool IsMoving() const;
    HotelPetState* State() const { return _stateMachine ? _stateMachine->State() : nullptr; }
    template <typename T>
    T* GetState() const {
        return _stateMachine ? _stateMachine->GetState<T>() : nullptr;
    }

    // IIdleInteractable
    void Interact() override;
    engine::GameObject& Transform() override { return GetGameObject(); }
    bool IsInteractable() override;
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

    // ICarriableObject
    Gameplay::IHasObject* Container() override { return _container; }
    bool IsInContainer() override { return _container != nullptr; }
    engine::GameObject& transform() override { return GetGameObject(); }
    void SetContainer(Gameplay::IHasObject* container) override;
    bool CanBeTransferred(Gameplay::IHasObject*, std::string& blockType) override {
        blockType.clear();
        return true;
    }
    Gameplay::Pets::Pet* AsPet() override { return nullptr; }
    const Gameplay::Pets::PetType* CarriedPetType() override { return nullptr; }

    // IHasStatusEffects
    StatusEffects::StatusEffectsComponent& StatusEffects() override { return *_statusEffects; }
    // IHasStates
    Utilities::StateMachine<HotelPetState>& StateMachine() override { return *_stateMachine; }

private:
    void HandleTreatGiven();

    PetIdentity _identity;
    // Where the guest stands in the scene while no one holds it.
    engine::GameObject* _home = nullptr;
    ICanMove* _movement = nullptr;
    Gameplay::IHasObject* _container = nullptr;
    std::unique_ptr<StatusEffects::StatusEffectsComponent> _statusEffects;
    std::vector<std::unique_ptr<HotelPetState>> _ownedStates;
    std::vector<HotelPetState*> _states;
    std::unique_ptr<Utilities::StateMachine<HotelPetState>> _stateMachine;
};

}  // namespace Voredude::Idle::Hotel::Pets
