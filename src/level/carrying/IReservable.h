#pragma once
// A holder that can be promised to one object before it arrives.
#include "engine/core/Signal.h"
#include "level/carrying/IHasObject.h"

namespace Voredude::Gameplay {

class IReservable : public virtual IHasObject {
public:
    // (previous object, current object)
    using ObjectChangeHandler = engine::Signal<ICarriableObject*, ICarriableObject*>;

    virtual ObjectChangeHandler& OnObjectChanged() = 0;
    virtual bool HasReservation() = 0;
    virtual bool HasObject() = 0;
    virtual void Reserve(ICarriableObject* object) = 0;
    virtual void CancelReservation() = 0;
};

}  // namespace Voredude::Gameplay
