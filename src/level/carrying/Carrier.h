#pragma once
// What a worker or a client holds things with: at most one carried object, parented to the
// attach point. Destroying a carrier that still carries something lets that object go where
// it is, so nothing is left naming a holder that no longer exists.
#include "core/Entity.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/HeldObject.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"
#include "level/carrying/PendingPickUp.h"

namespace Voredude::Gameplay {

class Carrier : public engine::Behaviour, public IObjectCarrier, public IHasComponents {
public:
    ObjectChangedHandler& OnCarriedObjectChanged() override { return _onCarriedObjectChanged; }

    ICarriableObject* Object() override { return _object.Get(); }
    engine::GameObject* AttachPosition() override { return _attachPosition; }
    void SetAttachPosition(engine::GameObject* attachPosition) { _attachPosition = attachPosition; }
    engine::GameObject& transform() override { return GetGameObject(); }
    engine::GameObject& ComponentsOwner() const override { return GetGameObject(); }
    using IHasComponents::GetComponent;
    using IHasComponents::TryGetComponent;

    bool IsCarryingObject() override { return _object.Get() != nullptr; }
    // Ignored while already carrying.
    void Store(ICarriableObject* object) override;
    // Empties the carrier when the argument is what it carries (also when both are none);
    // the object's holder is left to whoever stores it next. Any other argument changes
    // nothing and is logged.
    ICarriableObject* Remove(ICarriableObject* object) override;
    // Lets the carried object go where it is; a pick-up still pending goes back to its source.
    void Release() override;

    // A pick-up with a bend-down: the object leaves the container now and reaches the carrier
    // on CompletePickUp. Until then it stays promised to its container; CancelPickUp, Release
    // and the carrier's destruction put it back there.
    bool BeginPickUp(IObjectContainer& source, std::string& blockType) {
        return _pendingPickUp.Begin(source, *this, blockType);
    }
    // The same for a loose object (on the floor): it stays where it is, promised to this
    // carrier, until CompletePickUp stores it (if it still can go) or CancelPickUp lets it be.
    bool BeginLoosePickUp(ICarriableObject& object, std::string& blockType) {
        return _pendingPickUp.BeginLoose(object, *this, blockType);
    }
    void CompletePickUp() { _pendingPickUp.Complete(); }
    void CancelPickUp() { _pendingPickUp.Cancel(); }
    bool HasPendingPickUp() const { return _pendingPickUp.IsPending(); }
    ICarriableObject* PendingObject() const { return _pendingPickUp.Object(); }

protected:
    void OnDestroy() override;

private:
    ObjectChangedHandler _onCarriedObjectChanged;
    engine::GameObject* _attachPosition = nullptr;
    HeldObject _object;
    PendingPickUp _pendingPickUp;
};

}  // namespace Voredude::Gameplay
