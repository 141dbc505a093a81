#pragma once
// The pet a client brings into the shop: the hub of one pet. It owns the pet's state machine,
// its status effects and its two booster handlers, and wires its patience meter and its
// wanted services (components of the same scene object) to the level's events. Workers carry
// it between holders; stations work on it; it loses patience while it waits, and at the end
// of its patience it escapes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Entity.h"
#include "core/IHasStates.h"
#include "core/IHasStatusEffects.h"
#include "core/StatusEffect.h"
#include "core/StatusEffectsComponent.h"
#include "core/navigation/IGrounded.h"
#include "core/navigation/PositionInSurface.h"
#include "engine/core/Signal.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/ICarriablePetContainer.h"
#include "level/carrying/IHasObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/carrying/IObjectContainer.h"
#include "level/equipment/IWantItem.h"
#include "level/pets/IHasBreed.h"
#include "level/pets/IPet.h"
#include "level/pets/ServiceType.h"
#include "level/rules/pets/appearances/PetAppearance.h"
#include "level/rules/pets/states/PetState.h"
#include "level/workers/IInteractable.h"

namespace Voredude {
class ICanMove;
}

namespace Voredude::Gameplay::StatusEffects {
class BackToTheStationHandler;
class PetHappyHandler;
}  // namespace Voredude::Gameplay::StatusEffects

namespace Voredude::Gameplay::Pets {

class PetBreed;
class PetPatience;
class PetSize;
class PetType;
class IServiceable;

class Pet : public Entity,
            public IHasStates<States::PetState>,
            public IHasStatusEffects,
            public IWantItem,
            public IPet,
            public ICarriableObject,
            public IHasBreed,
            public IInteractable {
public:
    // (previous holder, current holder), after every change of holder.
    engine::Signal<IHasObject*, IHasObject*> OnContainerChanged;
    // The pet ran out of patience and escaped.
    engine::Signal<Pet*> OnEscaped;
    // An escaped pet was caught (by a carrier or brought back by the back-to-the-station booster).
    engine::Signal<Pet*> OnContained;
    // The end of Setup.
    engine::Signal<> OnSetup;

    Pet();
    ~Pet() override;

    // Designer field of the template: the breed (owned by the breed registry).
    void SetBreed(PetBreed* breed) { _breed = breed; }

    // Once, after the scene object is made: the services in the order the pet wants them.
    // Needs a PetPatience, an IServiceable and an ICanMove on the pet's scene object.
    void Setup(const std::vector<const ServiceType*>& services, const PetAppearance& appearance);
    // Every frame: state machine, status effects, patience.
    void Tick(float deltaTime);
    // Before the scene object is destroyed.
    void Dispose();

    void SetOriginalContainer(ICarriablePetContainer* container) { _originalContainer = container; }
    // Stores the pet straight back into the container it came in.
    void TeleportToOriginalContainer();
    // Asks the holder to remove the pet, then handles having no holder.
    void LeaveContainer();
    // Busy while a task is done on it, waiting otherwise.
    void SetBusy(bool isBusy);
    // The owner calls the pet to that position.
    void Call(const Navigation::PositionInSurface& position);
    // Walks there unless already there or already heading there (within 0.01).
    void SetDestination(const Navigation::PositionInSurface& position);

    // Adds the effect unless the pet has one of exactly that class.
    void AddStatusEffect(std::shared_ptr<Voredude::StatusEffects::StatusEffect> effect);
    void RemoveStatusEffect(Voredude::StatusEffects::StatusEffect* effect);
    // Removes the first effect of exactly that class.
    template <typename T>
    void RemoveStatusEffect() {
        _statusEffects->Remove<T>();
    }
    // An effect that is a T (subclasses included) is present.
    template <typename T>
    bool HasStatusEffect() const {
        return _statusEffects->HasEffect<T>();
    }

    // IHasStates, IHasStatusEffects
    Utilities::StateMachine<States::PetState>& StateMachine() override { return *_stateMachine; }
    Voredude::StatusEffects::StatusEffectsComponent& StatusEffects() override { return *_statusEffects; }

    // IInteractable
    engine::GameObject& Transform() override { return GetGameObject(); }
    // The current state lets the pet be tapped.
    bool IsInteractable() const;
    bool IsInteractable() override { return std::as_const(*this).IsInteractable(); }

    // IGrounded (read from the walker)
    Navigation::Surface* GetSurface() override;
    Navigation::PositionInSurface GetPositionInSurface() override;

    // IWantItem
    bool WantsItem(Item* item) override;
    void GiveItem(Item* item) override;

    // IPet
    bool IsMoving() const override;

    // ICarriableObject
    IHasObject* Container() override { return _container; }
    bool IsInContainer() override { return _container != nullptr; }
    engine::GameObject& transform() override { return GetGameObject(); }
    void SetContainer(IHasObject* container) override { HandleContainerChanged(container); }
    bool CanBeTransferred(IHasObject* other, std::string& blockType) override;
    Pet* AsPet() override { return this; }
    const PetType* CarriedPetType() override { return Type(); }

    // IHasBreed
    PetBreed* Breed() const override { return _breed; }

    virtual bool CanBeStored(IObjectContainer* container, std::string& blockType);
    virtual bool CanBePickedUp(IObjectCarrier* carrier, std::string& blockType);

    bool HasContainerAssociated() const { return _originalContainer != nullptr; }
    ICarriablePetContainer* OriginalContainer() const { return _originalContainer; }
    IHasObject* PreviousContainer() const { return _previousContainer; }
    PetType* Type() const;
    PetSize* Size() const;
    const PetAppearance& Appearance() const { return _appearance; }
    PetPatience* Patience() const { return _patience; }
    IServiceable* Services() const { return _services; }
    ICanMove* Movement() const { return _movement; }
    StatusEffects::PetHappyHandler* GetPetHappyHandler() const { return _petHappyHandler.get(); }
    StatusEffects::BackToTheStationHandler* GetBackToTheStationHandler() const {
        return _backToTheStationHandler.get();
    }
    // The current state lets workers work on the pet.
    bool CanPerformTasksOn() const;
    // A current service exists.
    bool NeedsAnyServices() const;
    bool IsReturning() const;
    bool IsEscaping() const;

private:
    void HandleContainerChanged(IHasObject* container);
    void HandlePatienceLevelChanged(int index);
    void HandleOutOfPatience();
    void HandleCurrentServiceChanged(const ServiceType* service);
    void HandleServiceFinished(const ServiceType* service, bool awardedHeart);
    void HandleCustomPatienceEnded();
    void HandleWishMissed();
    void ArmWish();
    void DisarmWish();
    template <typename TState>
    bool IsInState() const;

    PetBreed* _breed = nullptr;
    ICanMove* _movement = nullptr;
    IHasObject* _container = nullptr;
    IHasObject* _previousContainer = nullptr;
    PetAppearance _appearance;
    IServiceable* _services = nullptr;
    std::vector<std::unique_ptr<States::PetState>> _ownedStates;
    std::vector<States::PetState*> _states;
    std::unique_ptr<Utilities::StateMachine<States::PetState>> _stateMachine;
    PetPatience* _patience = nullptr;
    std::unique_ptr<Voredude::StatusEffects::StatusEffectsComponent> _statusEffects;
    std::unique_ptr<StatusEffects::BackToTheStationHandler> _backToTheStationHandler;
    std::unique_ptr<StatusEffects::PetHappyHandler> _petHappyHandler;
    ICarriablePetContainer* _originalContainer = nullptr;

    std::vector<engine::ScopedConnection> _connections;
    // The running escape was announced (OnEscaped); cleared when it ends (OnContained).
    bool _escapeAnnounced = false;
    // The wish whose custom patience runs now, and the wish-missed handler of a wish whose
    // custom patience has just ended (it runs after the skip, once).
    engine::ScopedConnection _customPatienceEnded;
    engine::ScopedConnection _wishMissed;
    engine::ScopedConnection _pendingWishMissed;
};

}  // namespace Voredude::Gameplay::Pets
