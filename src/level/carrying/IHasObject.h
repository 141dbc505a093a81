#pragma once
// Anything that holds at most one carriable object: carriers, slots, containers.
// Every holder contract derives from it virtually, so one class may be several of them.
namespace engine {
class GameObject;
}

namespace Voredude::Gameplay {

class ICarriableObject;

class IHasObject {
public:
    virtual ~IHasObject() = default;
    // The object held, or null.
    virtual ICarriableObject* Object() = 0;
    // The scene object a held object is parented to.
    virtual engine::GameObject* AttachPosition() = 0;
    virtual void Store(ICarriableObject* object) = 0;
    // The removed object, or null when nothing was removed.
    virtual ICarriableObject* Remove(ICarriableObject* object) = 0;
};

}  // namespace Voredude::Gameplay
