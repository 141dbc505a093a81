#pragma once
// What a worker or a client holds things with: at most one carried object, parented to the
// attach point. Destroying a carrier that still carries something lets that object go where
// it is, so nothing is left naming a holder that no longer exists.
#include "core/Entity.h"
#include "engine/scene/Behaviour.h"
#include "level/carrying/ICarriableObject.h"
#include "level/carrying/IObjectCarrier.h"

namespace Voredude::Gameplay {

class Carrier : public engine::Behaviour, public IObjectCarrier, public IHasComponents {
public:
    ObjectChangedHandler& OnCarriedObjectChanged() override { return _onCarriedObjectChanged; }

    ICarriableObject* Object() override { return _object; }
    engine::GameObject* AttachPosition() override { return _attachPosition; }
    void SetAttachPosition(engine::GameObject* attachPosition) { _attachPosition = attachPosition; }
    engine::GameObject& transform() override { return GetGameObject(); }
    engine::GameObject& ComponentsOwner() const override { return GetGameObject(); }
    using IHasComponents::GetComponent;
    using IHasComponents::TryGetComponent;

    bool IsCarryingObject() override { return _object != nullptr; }
    // Ignored while already carrying.
    void Store(ICarriableObject* object) override;
    // Empties the carrier when the argument is what it carries (also when both are none);
    // the object's holder is left to whoever stores it next. Any other argument changes
    // nothing and is logged.
    ICarriableObject* Remove(ICarriableObject* object) override;
    void Release() override;

protected:
    void OnDestroy() override;

private:
    ObjectChangedHandler _onCarriedObjectChanged;
    engine::GameObject* _attachPosition = nullptr;
    ICarriableObject* _object = nullptr;
};

}  // namespace Voredude::Gameplay
