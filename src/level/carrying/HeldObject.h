#pragma once
// A holder's reference to a carriable object that also knows whether the object's scene
// object still lives: a pet or item destroyed while held (the level being cleared, a pet
// handed a biscuit) reads as no object, so a holder never touches a freed object.
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "level/carrying/ICarriableObject.h"

namespace Voredude::Gameplay {

class HeldObject {
public:
    void Set(ICarriableObject* object) {
        _object = object;
        _life = object ? engine::Ref<engine::GameObject>(&object->transform())
                       : engine::Ref<engine::GameObject>{};
    }
    void Reset() { Set(nullptr); }
    ICarriableObject* Get() const { return _object && _life.IsAlive() ? _object : nullptr; }

private:
    ICarriableObject* _object = nullptr;
    engine::Ref<engine::GameObject> _life;
};

}  // namespace Voredude::Gameplay
