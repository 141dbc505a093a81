#pragma once
// Something that carries one object: a worker's or a client's carrier.
#include "engine/core/Signal.h"
#include "level/carrying/IHasObject.h"

namespace Voredude::Gameplay {

class IObjectCarrier : public virtual IHasObject {
public:
    // (previous object, current object)
    using ObjectChangedHandler = engine::Signal<ICarriableObject*, ICarriableObject*>;

    virtual ObjectChangedHandler& OnCarriedObjectChanged() = 0;
    virtual engine::GameObject& transform() = 0;
    virtual bool IsCarryingObject() = 0;
    // Lets the carried object go where it is (a food item destroys itself).
    virtual void Release() = 0;
};

}  // namespace Voredude::Gameplay
